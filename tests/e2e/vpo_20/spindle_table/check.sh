# The NC output whole, and the listing lines checked by hand: the speed blocks, the message of
# the range maximum, the stop block and the end report's machine time: the listing whole.
cmp p.ptp nc.expected || { diff nc.expected p.ptp; exit 1; }
sed -n '/RECNO/,/MACHINE TIME/p' p.lpt | grep -v '^ *$' > lst.got
diff -u "$(dirname "${BASH_SOURCE[0]}")/lst.expected" lst.got || exit 1
