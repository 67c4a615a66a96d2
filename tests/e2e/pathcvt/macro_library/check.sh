# Worked out by hand. CALL/$HOLE names no macro of the source: the locator takes the leading
# "$" for VNRX_LIB1 and finds lib/hole.cls (after $hole and $HOLE); the macro is DHOLE and
# the CALL's text becomes CALL/DHOLE, which the later CALL/DHOLE finds without a second
# library. hole.cls calls PECK, so the driver includes again: peck.cls is found in
# VNRX_ROOT_DIR; hole.cls's SYN/GT,GOTO makes peck's GT statements GOTO. Library lines keep
# their own numbers (hole's GOTO 3, peck's 2 and 3). Both libraries go after the leading
# PARTNO and are removed with the other definitions.
set -e
diff -u "$CASE/expected.iso" part.iso
