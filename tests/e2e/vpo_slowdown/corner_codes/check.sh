set -e -o pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"
# The NC output after its leader line, whole.
nc_after_leader part.nc want.nc
