# The NC file whole; the messages in order with their record numbers and nothing else of
# the circle family; the arcs that are written end on the radius they start on.
set -e -o pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../arc_check.sh"
nc_same out.nc.ptp nc.expected
listing_has_lines out.lst.lpt
[ "$(grep -c 'RECORD NUMBER' out.lst.lpt)" = 11 ]
arc_radii out.nc.ptp 0.0001 offset 0 0 0
