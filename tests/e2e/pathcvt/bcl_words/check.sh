# The words of part.bcl, most significant byte first, worked out by hand; a line of
# words.expected holds the words of one statement (statement k has the sequence 2k - 2).
#  - "$$BCL" alone: the default header "EIA494 A PRI".
#  - GOTO/1.5,-2,0: 0x9001, 15000, -20000 (0xFFFFB1E0), 0; six values: 0x9201, k = 2^30.
#  - SPINDL/300,CLW: 0x8000 + 1031, 300 x 10000, minor 0x7FFF + 60.
#  - UNITS/MM (MM 301) sets the scale 1000: 1.2345 -> 1234, -0.00005 -> 0 (toward zero).
#  - RESOLN/100000 writes 100000 itself and makes it the scale: 0.5 -> 50000.
#  - UNITS/INCHES: 10000 again. FEDRAT/SCALE,10,2,3: SCALE (25), 10 with factor 1 as the
#    one-shot scale, 2 x 10 = 20, then 3 x 10000.
#  - LABEL/START, START not a word: IDSTRG, 5 characters x 10000, "STAR", "T   ".
#  - TLDATA/TURN (not written) sets the lathe order y, z, x: GOTO/1,2,3 -> 2, 3, 1 x 10000.
#  - THREAD/TURN,1,2 becomes THREAD/1,2,TURN and is followed by THREAD/ON (sequence 2k - 1);
#    the RAPID after it first gives THREAD/OFF (2k - 3), then RAPID (5).
#  - TLDATA/MILL clears the lathe order. PPRINT: its text in three words.
#  - FEDRAT/10,IPM: IPM becomes FPM (322) with the feed flag 0.
#  - CIRCLE then GOTO/0,-10,0 from (10,0,0): 0x9100 with the CIRCLE's sequence, centre 0,
#    axis turned (0,0,-2^30), end point (0,-100000,0); the GOTO is not written on its own.
#  - HEADER: its text words only, no major word. FINI ends the file: nothing appended.
set -e
od -An -tx1 -v -w4 part.bcl | tr -d ' ' | diff -u <(tr ' ' '\n' < "$CASE/expected.bcl") -
