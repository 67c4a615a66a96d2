# The 7-bit image of part.txt: each character as its own code, <CR> 13, and an LF (10) after
# the frames of every line. 56 frames: no fill rows.
want="37 10
78 49 48 32 71 48 48 32 88 45 49 46 50 53 32 89 48 46 53 10
78 50 48 32 40 100 114 105 108 108 41 32 71 56 49 32 90 45 50 46 53 10
78 51 48 32 71 48 32 77 51 48 13 10"
[ "$(od -An -v -tu1 part.bin | xargs)" = "$(echo $want)" ]
# No row of a 7-bit image has its eighth track punched.
od -An -v -tu1 part.bin | awk '{ for (i = 1; i <= NF; i++) if ($i > 127) bad++ } END { exit bad > 0 }'
# Read back in 7-bit code (the default of the parity menu after a 7-bit conversion): an LF
# ends a line, and a CR followed by an LF ends it once, after the "<CR>".
diff back.txt <(cat part.txt; printf '\n\n')
# Choice 2 right after choice 4 punches 7-bit frames too: the 7-bit flag that choice 4 set
# is not cleared by choice 2.
cmp again.bin part.bin
