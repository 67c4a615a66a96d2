# Closed with keep: the temporary has taken the old file's place.
[ "$(cat old.txt)" = "$(printf 'line one\nline two')" ] || { echo 'wrong content'; exit 1; }
[ $(wc -c < old.txt) = 18 ] || exit 1
# No other file is left in the directory (no temporary of the replacement, no spool).
got=$(echo $(ls -A | grep -v '^\.' | grep -vx tmp | sort))
[ "$got" = "old.orig old.txt" ] || { echo "files left: $got"; exit 1; }
