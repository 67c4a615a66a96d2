source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"
# The NC output whole, and the listing from the first block to the end report without blank
# lines: the feed and dwell words, their messages and the times.
nc_same p.ptp nc.expected || exit 1
blocks_to_report p.lpt > lst.got
listing_equals lst.got || exit 1
