# The NC file whole; then the listing's messages, blocks and end report lines, in order;
# then the thread state after each record, which the NC text does not show, from h15tool run
# over the same fixtures (its state lines and the motion processor's stand-in calls).
source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"
ok=0
nc_equals out.nc.ptp || ok=1
listing_has_lines out.lst.lpt || ok=1
"$BIN/h15tool" m.mdfa cl.clf step show=thread factor=0.03937007874015748 inch=1 mm=0.03937007874015748 >h15tool.out 2>&1
diff -u "$case_dir/h15tool.expected" h15tool.out || { echo "h15tool state differs"; ok=1; }
exit $ok
