# An image holding an EIA block (69 1 32 128) and an ISO one (78 177 141 10).
printf '\105\001\040\200\116\261\215\012' > both.bin
