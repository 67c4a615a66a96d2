# The replacement was not kept: the old file stays byte for byte and the temporary is gone.
cmp old.txt old.orig || exit 1
# No other file is left in the directory (no temporary of the replacement, no spool).
got=$(echo $(ls -A | grep -v '^\.' | grep -vx tmp | sort))
[ "$got" = "old.orig old.txt" ] || { echo "files left: $got"; exit 1; }
