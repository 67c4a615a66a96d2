# The NC file whole; then the listing's messages, end report and tool list lines, in order.
source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"
nc_and_lines iso.nc iso.lst
