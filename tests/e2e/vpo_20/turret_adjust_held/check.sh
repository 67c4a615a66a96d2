# The NC output whole, and the listing's blocks from the column heading to the end of the
# program: no adjust word before an adjust value is in force, then D05 with the first motion
# after each TURRET.
cmp p.ptp nc.expected || { diff nc.expected p.ptp; exit 1; }
sed -n '/^\/N/,/M02/p' p.lpt | sed 1d > lst.got
diff -u "$(dirname "${BASH_SOURCE[0]}")/lst.expected" lst.got || exit 1
! grep -q 'RECORD NUMBER' p.lpt
