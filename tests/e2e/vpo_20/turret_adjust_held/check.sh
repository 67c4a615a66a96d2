source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"
# The NC output whole, and the listing's blocks from the column heading to the end of the
# program: no adjust word before an adjust value is in force, then D05 with the first motion
# after each TURRET.
nc_same p.ptp nc.expected || exit 1
program_blocks p.lpt > lst.got
listing_equals lst.got || exit 1
no_messages p.lpt
