# One source converted to ISO 4343 text (the case's run) and to a binary CL file, each run
# through vpo with the shipped mill.mdfa: the same NC program byte for byte, and the same
# listing but for the CL file's name. The source has a GODLTA, a CYCLE, a six-value GOTO
# whose card text is split into two cards and one with 26-digit values split into three.
# Blocks checked by hand: the GODLTA lands at (1.1, 2.1) from (1, 2, 0.5), Z unchanged; the
# two-card GOTO rounded to four decimals; the three-card GOTO at (1.25, 2.5, 3.75).
set -e
export VNRX_ROOT_DIR="$WORK" VNRX_TMP_DIR="$WORK/tmp" VNRX_TEST_CLOCK=1700000000 TZ=UTC LOGNAME=tester LANG=C
[ "$(grep -c '\$ *[0-9]\{8\}$' part.iso)" = 3 ]
"$BIN/pathcvt" -oa=part part.cls
"$BIN/vpo" -MDF=mill.mdfa -CLF=part.iso -O=iso.nc -L=iso.lst -R=UNBLK >/dev/null
"$BIN/vpo" -MDF=mill.mdfa -CLF=part.clf -O=bin.nc -L=bin.lst -R=UNBLK >/dev/null
cmp iso.nc bin.nc
diff <(grep -v '^CL FILE' iso.lst) <(grep -v '^CL FILE' bin.lst)
# The blocks without their sequence numbers.
sed -E 's/^N[0-9]{4}//' iso.nc > blocks.txt
for block in 'X1.1Y2.1' 'X-123.4568Y-234.5679Z-34.5679' 'X1.25Y2.5Z3.75'; do
  grep -qFx "$block<CR><LF>" blocks.txt
done
