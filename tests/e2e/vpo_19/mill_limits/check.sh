# The NC output after its leader line, whole; the listing from the first limit message on.
sed -n '2,$p' part.nc | cmp - want.nc || { sed -n '2,$p' part.nc | diff want.nc -; exit 1; }
sed -n '/^\*\*\* RECORD NUMBER = 40/,$p' part.lst | diff -u want.lst - || exit 1
