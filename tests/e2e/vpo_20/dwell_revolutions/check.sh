source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"
# The NC output whole, and the listing from the first block to the end report, without the
# page headers and blank lines: the dwell words in revolutions, their messages, the times.
nc_same p.ptp nc.expected || exit 1
sed -n '/RECNO/,/MACHINE TIME/p' p.lpt | grep -v -E '^[[:space:]]*$|RECNO|^DWELLREV ::|^/N |^\*{20}' > lst.got
listing_equals lst.got || exit 1
