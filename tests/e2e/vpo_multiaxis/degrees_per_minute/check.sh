source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"
# The NC output after its leader line, whole; the two feed messages and the blocks with
# their feeds and times in the listing, in order.
nc_after_leader part.nc want.nc || exit 1
listing_has_lines part.lst || exit 1
