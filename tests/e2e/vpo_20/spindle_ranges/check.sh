source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"
# The NC output whole, and the listing whole (checked by hand): the range-change dwells, the
# speed blocks, the minimum of range 2 and the end report's machine time.
nc_same p.ptp nc.expected || exit 1
blocks_to_report p.lpt > lst.got
listing_equals lst.got || exit 1
