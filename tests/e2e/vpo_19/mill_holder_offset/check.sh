source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"
# The NC output whole (no PARTNO, so no leader line).
nc_same out.nc want.nc || exit 1
