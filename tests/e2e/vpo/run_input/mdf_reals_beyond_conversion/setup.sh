# The binary MDF of the mill, and after its records: M(1) = 1e308 (N = 5, type 5, index 1,
# the double's low and high words, 0x7FE1CCF3 85EBC8A0) and L(416) true (N = 4, type 4,
# index 416, "T   "): NC output in millimetres.
"$BIN/mdtool" mdfa2b=m.mdfa,m.mdf > /dev/null
printf '\005\0\0\0\005\0\0\0\001\0\0\0\240\310\353\205\363\314\341\177' >> m.mdf
printf '\004\0\0\0\004\0\0\0\240\001\0\0T   ' >> m.mdf
write_cl cl.txt cl.clf
