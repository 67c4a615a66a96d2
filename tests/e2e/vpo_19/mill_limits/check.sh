source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"
# The NC output after its leader line, whole; the listing from the first limit message on.
nc_after_leader part.nc want.nc || exit 1
sed -n '/^\*\*\* RECORD NUMBER = 40/,$p' part.lst | diff -u want.lst - || exit 1
