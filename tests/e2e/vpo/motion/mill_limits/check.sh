# The NC output after its leader line, whole; the listing from the first limit message on.
same_after_leader "$CASE/expected.nc" part.nc || exit 1
sed -n '/^\*\*\* RECORD NUMBER = 40/,$p' part.lst | diff -u "$CASE/expected.lst" - || exit 1
