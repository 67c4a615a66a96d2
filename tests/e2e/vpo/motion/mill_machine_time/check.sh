# The NC output after its leader line, whole; the listing's motion lines from the first move
# on.
same_after_leader "$CASE/expected.nc" part.nc || exit 1
sed -En '/^ N[0-9]{4}G01   X1/,$p' part.lst | diff -u "$CASE/expected.lst" - || exit 1
# The end report's machine time: the sum of the block times.
grep "MACHINE TIME" part.lst | diff -u "$CASE/expected.lst.time" - || exit 1
