# The cards, worked out by hand from the card rules: numbers get ".0" when they have no
# point, a zero loses its sign (-0 -> 0.0) while +5 keeps it; IPM, MMPR, IPR, RTRCTO, STEP,
# CSKDIA and FEDTO become PERMIN, PERREV, RETURN, INCR, DIAMET and DEPTH (the sign after
# FEDTO dropped); the CYCLE forms DRILL,DEEP -> DEEP, BORE,x -> REAM, BORE,NODRAG -> ORIENT,
# BORE,DRAG and DRILL,CSINK lose their second word; GODLTA/1,1,0 from the FROM point
# (10,10,5) is the absolute GOTO; the CIRCLE is one MOVARC card (axis turned, inner tolerance
# 0.01 x 0.5) with the CIRCLE's sequence and the GOTO's own card after it; COOLNT (81
# characters) is cut at its last comma within 72 columns, AUXFUN (152) twice; the comment
# line is counted (GOTO on line 14 is 00000140); MULTAX writes nothing; no FINI in the
# source: FINI one line beyond the last (210). Each card is 80 columns.
set -e
diff -u "$CASE/expected.iso" part.iso
[ -z "$(grep -v '^.\{80\}$' part.iso)" ]
