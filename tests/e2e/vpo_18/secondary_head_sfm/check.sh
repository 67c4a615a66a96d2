# The NC output whole, and the listing from the column heading to the end of the program:
# the blocks of each operation with the secondary head's messages among them.
cmp p.ptp nc.expected || { diff nc.expected p.ptp; exit 1; }
sed -n '/^\/N/,/M02/p' p.lpt | sed 1d > lst.got
diff -u "$(dirname "${BASH_SOURCE[0]}")/lst.expected" lst.got || exit 1
