# The run of the case: the NC output after its leader line, whole; the reset in the listing
# with its message; no other message.
same_after_leader "$CASE/expected.nc" part.nc
lines_in_order "$CASE/expected.lst.lines" part.lst
[ "$(grep -c 'RECORD NUMBER' part.lst)" = 1 ] || { echo "not one message"; exit 1; }
# The same moves on the machine that retracts before the reset and re-engages after it
# (files/retract.mdfa): its NC output after the leader line is expected.retract.nc.
mkdir -p retract/tmp && cp part.cls apt.voc retract/ && cp retract.mdfa retract/m.mdfa
(cd retract && env -i PATH=/usr/bin:/bin HOME="$PWD" TZ=UTC LANG=C LOGNAME=tester VNRX_ROOT_DIR="$BIN" \
   VNRX_TMP_DIR="$PWD/tmp" VNRX_APT_VOC="$PWD/apt.voc" "$BIN/vpo" -MDF=m -CLF=part -R=UNBLK >run.out 2>&1) ||
  { echo "the run with the retract failed"; cat retract/run.out; exit 1; }
same_after_leader "$CASE/expected.retract.nc" retract/part.nc
