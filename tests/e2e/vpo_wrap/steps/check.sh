set -e -o pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"
# The NC output after its leader line, whole; the message of the step of no length, and no
# other.
nc_after_leader part.nc want.nc
listing_has_lines part.lst
[ "$(grep -c 'RECORD NUMBER' part.lst)" = 1 ]
