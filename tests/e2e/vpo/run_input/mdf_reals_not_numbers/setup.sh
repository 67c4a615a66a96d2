# The binary MDF of the mill, and after its records three real records whose doubles are
# not numbers (each: N = 5, the type, the index, the double's low and high words):
# R(22) a signalling NaN (0x7FF40000 00000000), R(8) +infinity (0x7FF00000 00000000) and
# M(3) a denormal (0x00000000 00000001).
"$BIN/mdtool" mdfa2b=m.mdfa,m.mdf > /dev/null
printf '\005\0\0\0\002\0\0\0\026\0\0\0\0\0\0\0\0\0\364\177' >> m.mdf
printf '\005\0\0\0\002\0\0\0\010\0\0\0\0\0\0\0\0\0\360\177' >> m.mdf
printf '\005\0\0\0\005\0\0\0\003\0\0\0\001\0\0\0\0\0\0\0' >> m.mdf
write_cl cl.txt cl.clf
