source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"
# The NC output whole, and the listing lines checked by hand: the blocks with their feed, the
# rapid, the dwells and the spindle, the clamp messages, and the end report's machine time.
nc_same p.ptp nc.expected || exit 1
sed -n '/RECNO/,$p' p.lpt | grep -E 'F[0-9.]|G0[014]|RECORD NUMBER|ASSUMED|S1000|MACHINE TIME' > lst.got
listing_equals lst.got || exit 1
