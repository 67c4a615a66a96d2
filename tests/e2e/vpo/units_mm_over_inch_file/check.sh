# The NC output after its leader line, whole; the listing from its first block on.
sed -n '2,$p' part.nc | cmp - want.nc || { sed -n '2,$p' part.nc | diff want.nc -; exit 1; }
sed -n '/^\/N/,$p' part.lst | sed 1,2d | diff -u want.lst - || exit 1
