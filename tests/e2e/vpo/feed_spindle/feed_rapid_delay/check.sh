# The NC output whole, and the listing lines checked by hand: the blocks with their feed, the
# rapid, the dwells and the spindle, the clamp messages, and the end report's machine time.
same_text "$CASE/expected.nc" p.ptp || exit 1
sed -n '/RECNO/,$p' p.lpt | grep -E 'F[0-9.]|G0[014]|RECORD NUMBER|ASSUMED|S1000|MACHINE TIME' > lst.got
same_text "$CASE/expected.lst" lst.got || exit 1
