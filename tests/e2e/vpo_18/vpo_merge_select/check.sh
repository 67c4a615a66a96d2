# The NC output whole, and the listing from the column heading to the end of the program:
# the OP NUMBER lines with their blank lines, the blocks of each operation and the one message
# (MAIN handled: message 3, under the OP record's own record number).
cmp p.ptp nc.expected || { diff nc.expected p.ptp; exit 1; }
sed -n '/^\/N/,/M02/p' p.lpt | sed 1d > lst.got
diff -u "$(dirname "${BASH_SOURCE[0]}")/lst.expected" lst.got || exit 1
[ "$(grep -c 'RECORD NUMBER' p.lpt)" = 1 ]
