# An EIA image cut after its fifth frame: N10<EOB> N (69 1 32 128 69).
printf '\105\001\040\200\105' > cut.bin
