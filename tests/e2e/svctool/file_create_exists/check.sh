# Create-new on an existing file fails and leaves it untouched.
cmp old.txt old.orig || exit 1
# No other file is left in the directory (no temporary of the replacement, no spool).
got=$(echo $(ls -A | grep -v '^\.' | grep -vx tmp | sort))
[ "$got" = "old.orig old.txt" ] || { echo "files left: $got"; exit 1; }
