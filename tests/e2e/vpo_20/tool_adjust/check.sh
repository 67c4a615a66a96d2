source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"
# The NC output whole, and the listing from the first block to the end of the tool list
# without blank lines: the tool-change blocks with their times, the adjust code and register,
# the restated blocks after each change, the machine time and the tool list.
nc_same p.ptp nc.expected || exit 1
blocks_to_end p.lpt > lst.got
listing_equals lst.got || exit 1
