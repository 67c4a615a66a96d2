source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"
# The NC output after its leader line, whole; the listing's motion lines from the first move
# on.
nc_after_leader part.nc want.nc || exit 1
sed -n '/^ *G00   X1/,$p' part.lst | diff -u want.lst - || exit 1
