# Created and still open at the stop of the layer: closed with abandon, so deleted.
# No other file is left in the directory (no temporary of the replacement, no spool).
got=$(echo $(ls -A | grep -v '^\.' | grep -vx tmp | sort))
[ "$got" = "" ] || { echo "files left: $got"; exit 1; }
