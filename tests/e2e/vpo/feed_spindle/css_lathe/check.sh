# The NC output whole, and the listing lines checked by hand: the maximum-speed and surface
# speed blocks, the moves with the feed per revolution, and the end report's machine time.
same_text "$CASE/expected.nc" p.ptp || exit 1
sed -n '/^\/N/,$p' p.lpt | grep -E 'G92|S100|F\.01|X\.2|Z3\.|X-?2\. *$|MACHINE TIME' > lst.got
same_text "$CASE/expected.lst" lst.got || exit 1
