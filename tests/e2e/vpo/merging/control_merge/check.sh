# The NC output whole; the listing has no OP NUMBER lines and no messages.
same_text "$CASE/expected.nc" p.ptp || exit 1
! grep -q 'OP NUMBER' p.lpt || { echo "an OP NUMBER line"; exit 1; }
! grep -q 'RECORD NUMBER' p.lpt || { echo "a message"; exit 1; }
