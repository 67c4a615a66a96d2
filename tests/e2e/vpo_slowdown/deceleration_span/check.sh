set -e -o pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"
# The NC output after its leader line, whole; the one message; the end report's machine
# time and message count.
nc_after_leader part.nc want.nc
listing_has_lines part.lst
grep -q '^  MACHINE TIME =     \.50 MINUTES .* ERRORS 1$' part.lst
