# The NC output whole, and the listing lines checked by hand: the speed blocks, the message of
# the range maximum, the stop block and the end report's machine time.
cmp p.ptp nc.expected || { diff nc.expected p.ptp; exit 1; }
sed -n '/RECNO/,$p' p.lpt | grep -E 'S[0-9]|M0[35]|RECORD NUMBER|SPEED|MACHINE TIME' > lst.got
diff -u "$(dirname "${BASH_SOURCE[0]}")/lst.expected" lst.got || exit 1
