# The NC output whole, and the listing from its column header to the end report without
# blank lines: the feed block written at the surface-speed start, the feeds per revolution
# of the moves after it, and the machine time.
same_text "$CASE/expected.nc" p.ptp || exit 1
sed -n '/^\/N/,/MACHINE TIME/p' p.lpt | grep -v -E '^[[:space:]]*$|^\*{20}' > lst.got
same_text "$CASE/expected.lst" lst.got || exit 1
