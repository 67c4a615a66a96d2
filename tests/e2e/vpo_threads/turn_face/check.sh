set -e -o pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"
# The NC output after its leader line, whole; the end report's machine time, without
# messages.
nc_after_leader part.nc want.nc
no_messages part.lst
grep -q '^  MACHINE TIME =     \.36 MINUTES .* ERRORS 0$' part.lst
