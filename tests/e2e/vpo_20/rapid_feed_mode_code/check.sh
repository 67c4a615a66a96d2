# The NC output whole, and the listing from the first block to the end report without blank
# lines: the feed-mode code written with the rapids whose G00 is due, and the times.
cmp p.ptp nc.expected || { diff nc.expected p.ptp; exit 1; }
sed -n '/RECNO/,/MACHINE TIME/p' p.lpt | grep -v -E '^[[:space:]]*$|^\*{20}' > lst.got
diff -u "$(dirname "${BASH_SOURCE[0]}")/lst.expected" lst.got || exit 1
