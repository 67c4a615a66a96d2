# one.ptp ends with <EOB>: found to be EIA. Its 13 frames (N 69, 1 1, 0 32, blank 16, G 103,
# X 55, . 107, <EOB> 128) are followed by three fill rows of 127 (the EIA delete row).
[ "$(od -An -v -tu1 one.bin | xargs)" = "69 1 32 16 103 32 1 16 55 1 107 32 128 127 127 127" ]
# plain.ptp holds no ">": the end-of-block screen was shown and EIA chosen there.
[ "$(od -An -v -tu1 plain.bin | xargs)" = "69 1 16 103 1 127 127 127" ]
# Read back: the fill rows come back as <DEL> tokens on a line of their own.
diff one.txt <(printf 'N10 G01 X1.0<EOB>\n<DEL><DEL><DEL>\n\n')
