set -e -o pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"
# The NC output whole (no PARTNO, no leader line); no message; the end report's machine time.
nc_same cl.nc want.nc
no_messages cl.lst
grep -q '^  MACHINE TIME =     \.30 MINUTES .* ERRORS 0$' cl.lst
