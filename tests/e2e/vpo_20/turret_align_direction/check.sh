source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"
# The NC output whole, and the listing's blocks from the column heading to the end of the
# program: the turret blocks without a direction code, the first motion after each TURRET
# with it.
nc_same p.ptp nc.expected || exit 1
program_blocks p.lpt > lst.got
listing_equals lst.got || exit 1
no_messages p.lpt
