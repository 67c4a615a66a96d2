[ -f sub/part.nc ] && [ -f sub/part.lpt ] || { echo "outputs not in the -DIR directory"; ls -R; exit 1; }
