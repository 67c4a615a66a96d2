source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"
# The NC output after its leader line, whole; the listing's motion lines from the first G01 on.
nc_after_leader part.nc want.nc || exit 1
sed -n '/^ *G01   X1/,$p' part.lst | diff -u want.lst - || exit 1
