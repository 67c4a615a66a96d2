# BCL goes on after each fault and reports them all: a TPI with 0 or with no count has no
# lead (no division); NOWORD is not in bcl.voc; GOTO/1,2 is only a warning; 300000 x 10000
# does not fit a 32-bit number word; the first CYCLE of the file has no FEDTO and no RAPTO to
# take from memory, and CUTCOM/ON no earlier side: their "undefined" texts stand in the
# statement as written and are no words of the vocabulary either. No BCL file is left.
# The ACL writer stops at the first fault of the normalisation, with no ACL file.
set -e
[ ! -e part.bcl ]
status=0
env -i PATH=/usr/bin:/bin LOGNAME=tester VNRX_ROOT_DIR="$WORK" "$BIN/pathcvt" -os=part part.cls 2>acl.err || status=$?
[ "$status" = 1 ]
printf 'line 1**TPI needs a thread count other than 0\n*** clsf error ***\n' | diff -u - acl.err
[ ! -e part.acl ]
