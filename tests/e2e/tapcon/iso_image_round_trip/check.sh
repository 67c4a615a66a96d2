# The ISO image of part.ptp: each character's code with bit 7 added when the code has an odd
# number of one bits (<CR> 13 gives 141, <LF> 10 stays 10). 56 frames: no fill rows.
# % 165, N 78, blank 160, 0 48, 1 177, 2 178, 3 51, 5 53, 8 184, G 71, X 216, Y 89, Z 90,
# M 77, - 45, . 46, ( 40, ) 169, d 228, r 114, i 105, l 108.
want="165 141 10
78 177 48 160 71 48 48 160 216 45 177 46 178 53 160 89 48 46 53 141 10
78 178 48 160 40 228 114 105 108 108 169 160 71 184 177 160 90 45 178 46 53 141 10
78 51 48 160 77 51 48 141 10"
[ "$(od -An -v -tu1 part.bin | xargs)" = "$(echo $want)" ]
# Every row of an ISO image has even parity.
od -An -v -tu1 part.bin | awk '{ for (i = 1; i <= NF; i++) { n = $i; c = 0; while (n) { c += n % 2; n = int(n / 2) } if (c % 2 == 1) bad++ } } END { exit bad > 0 }'
# Read back with the end of block CR,LF (the defaults of both menus, taken by empty
# answers): the same lines, then two empty lines.
diff part.txt <(cat part.ptp; printf '\n\n')
