# The NC output after its leader line, whole; the listing from the first limit message on,
# without the start-up G70/G90 lines (see about).
sed -n '2,$p' part.nc | cmp - want.nc || { sed -n '2,$p' part.nc | diff want.nc -; exit 1; }
sed -n '/^\*\*\* RECORD NUMBER = 40/,$p' part.lst | grep -v '^      G70 \|^      G90 ' | diff -u want.lst - || exit 1
