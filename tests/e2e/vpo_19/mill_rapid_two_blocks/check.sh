# The NC output after its leader line, whole; the listing's motion lines from the first move
# on (the first one without its time column, see about).
sed -n '2,$p' part.nc | cmp - want.nc || { sed -n '2,$p' part.nc | diff want.nc -; exit 1; }
sed -n '/^ *G00   X1/,$p' part.lst | sed '1s/ *\.[0-9][0-9]$//' | diff -u want.lst - || exit 1
