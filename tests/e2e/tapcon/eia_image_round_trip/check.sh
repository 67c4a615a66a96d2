# The EIA image of part.ptp, frame by frame from the EIA column of the punch code table
# (<EOB> 128). 68 frames, a multiple of four: no fill rows. The frames used: % 91, N 69,
# blank 16, 0 32, 1 1, 2 2, 3 19, 4 4, 5 21, 6 22, G 103, X 55, Y 56, Z 41, F 118, M 84,
# T 35, O 70, L 67, - 64, . 107, ( 76, ) 47.
want="91 128
69 1 32 16 103 32 32 16 55 64 1 107 2 21 16 56 32 107 21 128
69 2 32 16 103 32 1 16 41 64 107 1 16 118 1 32 107 128
69 19 32 16 76 35 70 70 67 16 2 47 16 84 32 22 16 35 2 128
69 4 32 16 84 19 32 128"
[ "$(od -An -v -tu1 part.bin | xargs)" = "$(echo $want)" ]
# Every row of an EIA image has odd parity.
od -An -v -tu1 part.bin | awk '{ for (i = 1; i <= NF; i++) { n = $i; c = 0; while (n) { c += n % 2; n = int(n / 2) } if (c % 2 == 0) bad++ } } END { exit bad > 0 }'
# Read back with the EIA <EOB> end of block: the same lines, then the two empty lines that
# end a text whose last line ended at an end of block.
diff part.txt <(cat part.ptp; printf '\n\n')
