# The NC output whole, and the listing whole (checked by hand): the range-change dwells, the
# speed blocks, the minimum of range 2 and the end report's machine time.
cmp p.ptp nc.expected || { diff nc.expected p.ptp; exit 1; }
sed -n '/RECNO/,/MACHINE TIME/p' p.lpt | grep -v -E '^[[:space:]]*$|^\*{20}' > lst.got
diff -u "$(dirname "${BASH_SOURCE[0]}")/lst.expected" lst.got || exit 1
