# The NC output after its leader line, whole; the listing from its first block on.
same_after_leader "$CASE/expected.nc" part.nc || exit 1
sed -n '/^\/N/,$p' part.lst | sed 1,2d | diff -u "$CASE/expected.lst" - || exit 1
