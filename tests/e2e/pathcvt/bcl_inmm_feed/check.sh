# -UB: the feed words stay as written (IPM 73, MMPR 316) instead of FPM and FPR. Worked out
# by hand: no header line, so "EIA494 A PRI"; FEDRAT/10,IPM and FEDRAT/0.2,MMPR (2000);
# CYCLE/DRILL,FEDTO,-1.5,IPM,10,RAPTO,0.1 becomes CYCLE/DRILL,1.5,IPM,10,0.1 (DRILL 163,
# CYCLE 1054) and makes .1 the clearance value; CYCLE/DRILL,DEEP,FEDTO,2,STEP,0.5,MMPR,0.1
# becomes CYCLE/DEEP,2,INCR,0.5,MMPR,0.1, the retract 0.1 from the cycle before and the
# clearance .1 at its end (DEEP 153, INCR 66); every number times 10000.
set -e
od -An -tx1 -v -w4 part.bcl | tr -d ' ' | diff -u <(tr ' ' '\n' < "$CASE/expected.bcl") -
