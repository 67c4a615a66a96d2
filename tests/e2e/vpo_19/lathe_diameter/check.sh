# The NC output after its leader line, whole; the listing's motion lines from the first move
# on.
sed -n '2,$p' part.nc | cmp - want.nc || { sed -n '2,$p' part.nc | diff want.nc -; exit 1; }
sed -n '/^ *G01   X3/,$p' part.lst | diff -u want.lst - || exit 1
