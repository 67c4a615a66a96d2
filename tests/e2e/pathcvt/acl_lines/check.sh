# The lines of part.acl, worked out by hand:
#  - the header "MYCTL1 X": its first non-blank character from the seventh on becomes B;
#  - every line is numbered 2, 4, 6 ..., the inserted MULTAX, THREAD and FINI lines too;
#  - motions from their values, "%-.7f" without trailing zeros (-2 -> -2., 0 -> 0.); a first
#    six-value GOTO after MULTAX/ON, a three-value one after MULTAX/OFF;
#  - PARTNO and LABEL quote their text; LOOP/START, START not a word, is quoted and rebuilt;
#  - TPI,8 -> LEAD,0.125; IPM -> FPM; RAPTO and its value go, ZOFF -> LENGTH;
#  - THREAD/TURN,1,2 -> THREAD/1,2,TURN and THREAD/ON after it; RAPID gets THREAD/OFF first;
#    THREAD/5 -> THREAD/ON; THREAD/OFF stays;
#  - CUTCOM/ON brings back the last side, LEFT;
#  - CYCLE/DRILL,FEDTO,-1.5,IPM,10,RAPTO,0.1 -> CYCLE/DRILL,1.5,FPM,10,0.1; the next takes
#    feed and retract from memory; CYCLE/ON,FEDTO,3 is the saved cycle with FEDTO 3; the
#    DEEP cycle ends with its clearance value 0.05 (its STEP's second value);
#  - under TLDATA/TURN x, y, z are written y, z, x (the tool axis in its order); the line of
#    82 characters is cut after its last comma within 79 and continued with "$";
#  - the CIRCLE and its GOTO are one ARC line: centre, axis turned, end point;
#  - no FINI in the source: FINI is appended.
set -e
diff -u "$CASE/expected.acl" part.acl
