# The NC file whole; then the listing's messages, end report and tool list lines, in order.
source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"
ok=0
nc_equals out.nc.ptp || ok=1
listing_has_lines out.lst.lpt || ok=1
exit $ok
