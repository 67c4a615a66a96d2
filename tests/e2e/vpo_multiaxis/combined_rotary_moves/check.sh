source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"
# The NC output after its leader line, whole; the blocks in the listing with the record
# numbers of the points they reach; no message.
nc_after_leader part.nc want.nc || exit 1
listing_has_lines part.lst || exit 1
no_messages part.lst || { echo "the listing holds a message"; exit 1; }
