# Three sources in one run: what a.cls sets (the scale 1000 of UNITS/MM, its cycle, the
# clearance value .1 of its IPM feed) does not reach b.cls or c.cls. b.bcl, worked out by
# hand, has the scale 10000 (GOTO/1,2,3) and the clearance 1. of its own MMPM feed at the
# end of its DEEP cycle (CYCLE/DEEP,2,INCR,0.5,FPM,100,1,1.); c.cls's CYCLE/ON finds no
# saved cycle. b converted alone gives the same file.
set -e
od -An -tx1 -v -w4 b.bcl | tr -d ' ' | diff -u <(tr ' ' '\n' < "$CASE/expected.bcl") -
mv b.bcl b_in_run.bcl
env -i PATH=/usr/bin:/bin LOGNAME=tester VNRX_ROOT_DIR="$WORK" "$BIN/pathcvt" b.cls >/dev/null
cmp b.bcl b_in_run.bcl
[ ! -e c.acl ]
