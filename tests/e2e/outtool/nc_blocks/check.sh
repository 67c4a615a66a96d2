# One record a block; the byte of code 200 dropped; 300 characters as 264 and 36; the empty
# block writes nothing.
digits=$(printf '0123456789%.0s' $(seq 30))
{ echo "N10 G00 X0"; echo "N20 X1Y2"; echo "${digits:0:264}"; echo "${digits:264:36}"; } | diff - part.nc
