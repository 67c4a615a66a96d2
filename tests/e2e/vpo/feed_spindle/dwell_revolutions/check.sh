# The NC output whole, and the listing from the first block to the end report, without the
# page headers and blank lines: the dwell words in revolutions, their messages, the times.
same_text "$CASE/expected.nc" p.ptp || exit 1
sed -n '/RECNO/,/MACHINE TIME/p' p.lpt | grep -v -E '^[[:space:]]*$|RECNO|^DWELLREV ::|^/N |^\*{20}' > lst.got
same_text "$CASE/expected.lst" lst.got || exit 1
