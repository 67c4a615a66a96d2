# An EIA image: N10<EOB> N20<EOB> (69 1 32 128, 69 2 32 128).
printf '\105\001\040\200\105\002\040\200' > sw.bin
