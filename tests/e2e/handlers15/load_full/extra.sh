# The listing's tool list stops at 200 entries.
n=$(grep -c "^TOOL NUMBER" out.lst)
[ "$n" = 200 ] || { echo "tool list has $n lines, expected 200"; exit 1; }
