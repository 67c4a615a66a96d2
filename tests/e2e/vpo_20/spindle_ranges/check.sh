# The NC output whole, and the listing lines checked by hand: the range-change dwells, the
# speed blocks, the minimum of range 2 and the end report's machine time.
cmp p.ptp nc.expected || { diff nc.expected p.ptp; exit 1; }
sed -n '/RECNO/,$p' p.lpt | grep -E 'G04|S[0-9]|G01|RECORD NUMBER|SPEED|MACHINE TIME' > lst.got
diff -u "$(dirname "${BASH_SOURCE[0]}")/lst.expected" lst.got || exit 1
