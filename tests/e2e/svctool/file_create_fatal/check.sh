# A fatal error with the file open: the abandon routine of the fatal path deletes it.
# No other file is left in the directory (no temporary of the replacement, no spool).
got=$(echo $(ls -A | grep -v '^\.' | grep -vx tmp | sort))
[ "$got" = "" ] || { echo "files left: $got"; exit 1; }
