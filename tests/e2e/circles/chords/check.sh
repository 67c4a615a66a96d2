# The NC file whole, and no message in the listing.
set -e -o pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"
nc_same out.nc.ptp nc.expected
no_messages out.lst.lpt
