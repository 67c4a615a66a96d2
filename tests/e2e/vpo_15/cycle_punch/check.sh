# The NC file whole; then the listing's messages, blocks and end report lines, in order;
# then the cycle state after each record, which the NC text does not show, from cltool state run
# over the same fixtures (its state lines and the motion processor's stand-in calls).
ok=0
same_text "$CASE/nc.expected" out.nc.ptp || ok=1
lines_in_order "$CASE/listing.lines" out.lst.lpt || ok=1
"$BIN/cltool" state m.mdfa cl.clf step state=cycle >cltool.out 2>&1
diff -u "$CASE/h15tool.expected" cltool.out || { echo "cltool state differs"; ok=1; }
exit $ok
