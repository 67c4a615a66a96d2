source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"
# The NC output whole, and the listing lines checked by hand: the speed blocks, the message of
# the range maximum, the stop block and the end report's machine time: the listing whole.
nc_same p.ptp nc.expected || exit 1
sed -n '/RECNO/,/MACHINE TIME/p' p.lpt | grep -v '^ *$' > lst.got
listing_equals lst.got || exit 1
