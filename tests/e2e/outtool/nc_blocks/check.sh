# One record a block; the byte of code 200 dropped and the rest closed up.
printf 'N10 G00 X0\nN20 X1Y2\n' | diff - part.nc
