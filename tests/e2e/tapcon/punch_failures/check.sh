# A missing input and an output that cannot be created leave no image.
[ ! -e x.bin ] && [ ! -e nodir ]
# The unknown token <LF2> is told and left out; the rest is punched in EIA (the second line
# ends with <EOB>): N 69, 1 1, blank 16, G 103, then N 69, 2 2, <EOB> 128, and three fill rows.
[ "$(od -An -v -tu1 part.bin | xargs)" = "69 1 16 103 1 16 69 2 128 127 127 127" ]
# A line of 133 characters is refused instead of being punched cut: the image it would have
# replaced keeps its content, and nothing else is left behind.
[ "$(cat long.bin)" = "OLD IMAGE" ]
[ -z "$(ls | grep -v -e '^long.bin$' -e '^long.ptp$' -e '^part.bin$' -e '^part.ptp$' -e '^tmp$')" ]
