source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"
# The NC output after its leader line, whole; the two messages in the listing, in order.
nc_after_leader part.nc want.nc || exit 1
listing_has_lines part.lst || exit 1
[ "$(grep -c 'RECORD NUMBER' part.lst)" = 2 ] || { echo "not two messages"; exit 1; }
