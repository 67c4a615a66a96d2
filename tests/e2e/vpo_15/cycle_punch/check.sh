# The NC file whole; then the listing's messages, blocks and end report lines, in order;
# then the cycle state after each record, which the NC text does not show, from h15tool run
# over the same fixtures (its state lines and the motion processor's stand-in calls).
ok=0
same_text "$CASE/nc.expected" out.nc.ptp || ok=1
lines_in_order "$CASE/listing.lines" out.lst.lpt || ok=1
"$BIN/h15tool" m.mdfa cl.clf step show=cycle >h15tool.out 2>&1
diff -u "$CASE/h15tool.expected" h15tool.out || { echo "h15tool state differs"; ok=1; }
exit $ok
