source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"
# The NC output after its leader line, whole; the listing from its first block on.
nc_after_leader part.nc want.nc || exit 1
sed -n '/^\/N/,$p' part.lst | sed 1,2d | diff -u want.lst - || exit 1
