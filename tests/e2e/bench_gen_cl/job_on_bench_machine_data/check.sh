set -e
repo=$(cd "$CASE/../../../.." && pwd)
cp "$repo/bench/bench.mdfa" .
env -i PATH=/usr/bin:/bin HOME="$WORK" TZ=UTC LOGNAME=tester LANG=C VNRX_TMP_DIR="$WORK/tmp" \
  VNRX_ROOT_DIR="$BIN" VNRX_TEST_CLOCK=1798367400 \
  "$BIN/vpo" -MDF=bench -CLF=job.clf -O=job -L=job > run.out
grep -qx ' POSTPROCESSING FINISHED' run.out
! grep -q 'RECORD NUMBER' run.out job.lpt || { echo "a numbered message"; exit 1; }
# The blocks without their sequence numbers (every block has one).
sed -E 's/^N[0-9]{4}//' job.ptp > blocks.txt
lines_in_order "$CASE/expected.nc.lines" blocks.txt
[ "$(tail -n 1 blocks.txt)" = 'M02<CR><LF>' ]
grep -qx '\*\*\*\*\*\*\*\*\*         TOOL LIST         \*\*\*\*\*\*\*\*\*' job.lpt
[ "$(grep -c '^TOOL NUMBER   000[123]  ' job.lpt)" = 3 ]
