# The process ends without an explicit stop: the stop registered at exit abandons the file.
# No other file is left in the directory (no temporary of the replacement, no spool).
got=$(echo $(ls -A | grep -v '^\.' | grep -vx tmp | sort))
[ "$got" = "" ] || { echo "files left: $got"; exit 1; }
