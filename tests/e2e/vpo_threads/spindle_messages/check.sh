set -e -o pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"
# The NC output after its leader line, whole; the two messages; the end report's machine time and message
# count.
nc_after_leader part.nc want.nc
listing_has_lines part.lst
grep -q '^  MACHINE TIME =     \.10 MINUTES .* ERRORS 2$' part.lst
