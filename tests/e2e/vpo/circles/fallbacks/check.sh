# The NC file whole; the messages in order with their record numbers, and no other; the arcs
# that are written end on the radius they start on (from the words as written).
same_text "$CASE/expected.nc" out.nc.ptp
lines_in_order "$CASE/expected.lst.lines" out.lst.lpt
[ "$(grep -c 'RECORD NUMBER' out.lst.lpt)" = 11 ]
arc_radii out.nc.ptp 0.0001 offset 0 0 0
