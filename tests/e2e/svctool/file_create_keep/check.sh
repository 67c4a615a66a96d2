# Closed with keep: the binary file holds the bytes written, nothing else.
[ "$(cat path.clf)" = 'line oneline two' ] || { echo 'wrong content'; exit 1; }
# No other file is left in the directory (no temporary of the replacement, no spool).
got=$(echo $(ls -A | grep -v '^\.' | grep -vx tmp | sort))
[ "$got" = "path.clf" ] || { echo "files left: $got"; exit 1; }
