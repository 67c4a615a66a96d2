source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"
# The NC output whole, and the listing's blocks from the column heading to the end of the
# program: each TURRET block carries the alignment codes, the first motion after it none of
# them again.
nc_same p.ptp nc.expected || exit 1
program_blocks p.lpt > lst.got
listing_equals lst.got || exit 1
no_messages p.lpt
