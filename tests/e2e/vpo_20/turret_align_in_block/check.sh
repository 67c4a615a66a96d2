# The NC output whole, and the listing's blocks from the column heading to the end of the
# program: each TURRET block carries the alignment codes, the first motion after it none of
# them again.
cmp p.ptp nc.expected || { diff nc.expected p.ptp; exit 1; }
sed -n '/^\/N/,/M02/p' p.lpt | sed 1d > lst.got
diff -u "$(dirname "${BASH_SOURCE[0]}")/lst.expected" lst.got || exit 1
! grep -q 'RECORD NUMBER' p.lpt
