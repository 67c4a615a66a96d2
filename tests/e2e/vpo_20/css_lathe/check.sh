source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"
# The NC output whole, and the listing lines checked by hand: the maximum-speed and surface
# speed blocks, the moves with the feed per revolution, and the end report's machine time.
nc_same p.ptp nc.expected || exit 1
sed -n '/^\/N/,$p' p.lpt | grep -E 'G92|S100|F\.01|X\.2|Z3\.|X-?2\. *$|MACHINE TIME' > lst.got
listing_equals lst.got || exit 1
