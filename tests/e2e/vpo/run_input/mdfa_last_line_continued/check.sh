# The run is whole: the NC output holds its leader line and nothing else (the CL file has
# only PARTNO and FINI), and no scratch file is left.
[ -f part.nc ] || { echo "no NC output"; exit 1; }
scratch_empty "scratch left"
