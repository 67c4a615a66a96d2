# The NC output whole, and the listing's blocks from the column heading to the end of the
# program: the turret blocks without a direction code, the first motion after each TURRET
# with it.
cmp p.ptp nc.expected || { diff nc.expected p.ptp; exit 1; }
sed -n '/^\/N/,/M02/p' p.lpt | sed 1d > lst.got
diff -u "$(dirname "${BASH_SOURCE[0]}")/lst.expected" lst.got || exit 1
! grep -q 'RECORD NUMBER' p.lpt
