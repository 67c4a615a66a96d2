source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"
# The NC output after its leader line, whole; no message in the listing.
nc_after_leader part.nc want.nc || exit 1
no_messages part.lst || { echo "the listing holds a message"; exit 1; }
