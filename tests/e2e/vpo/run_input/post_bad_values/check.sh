# The NC file whole; the messages in the listing, in order; the end report's machine time and
# message count, and the tool list.
same_text "$CASE/expected.nc" out.nc.ptp
lines_in_order "$CASE/expected.lst.lines" out.lst.lpt
grep 'MACHINE TIME' out.lst.lpt | awk '{ print $4, $NF }' | same_text "$CASE/expected.lst.report" -
