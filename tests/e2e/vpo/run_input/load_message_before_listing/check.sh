# The listing was opened after the load: its first page header is page 1, and neither the
# message nor a write error reached it.
grep -q 'VPO V13.0   PAGE 1$' part.lst || { grep PAGE part.lst; exit 1; }
! grep -q 'PAGE 2' part.lst || exit 1
! grep -q 'OUT OF RANGE\|RECORD NUMBER' part.lst || exit 1
same_after_leader "$CASE/expected.nc" part.nc || exit 1
