# The NC file whole; every arc ends on the radius it starts on (from the words as written);
# no message in the listing.
set -e -o pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../arc_check.sh"
nc_same out.nc.ptp nc.expected
arc_radii out.nc.ptp 0.0001 absolute 0 0 0
no_messages out.lst.lpt
