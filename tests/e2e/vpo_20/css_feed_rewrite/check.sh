source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"
# The NC output whole, and the listing from its column header to the end report without
# blank lines: the feed block written at the surface-speed start, the feeds per revolution
# of the moves after it, and the machine time.
nc_same p.ptp nc.expected || exit 1
sed -n '/^\/N/,/MACHINE TIME/p' p.lpt | grep -v -E '^[[:space:]]*$|^\*{20}' > lst.got
listing_equals lst.got || exit 1
