# The NC output after its leader line, whole; the listing's motion lines from the first move
# on.
same_after_leader "$CASE/expected.nc" part.nc || exit 1
sed -En '/^ N[0-9]{4}G01   X10/,$p' part.lst | diff -u "$CASE/expected.lst" - || exit 1
