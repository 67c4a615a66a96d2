# The inch run (args) against expected.nc; then the same CL file with metric output
# (-UNITS=INMM, length factor 25.4) against expected.nc.metric. Neither listing has a message.
export VNRX_ROOT_DIR="$BIN" VNRX_APT_VOC="$WORK/apt.voc" VNRX_TEST_CLOCK=1700000000
ok=0
diff -u "$CASE/expected.nc" in.nc || { echo "inch NC output differs"; ok=1; }
"$BIN/vpo" -MDF=mill.mdfa -CLF=part.iso -O=mm.nc -L=mm.lst -UNITS=INMM -R=UNBLK >/dev/null || { echo "metric run failed"; ok=1; }
diff -u "$CASE/expected.nc.metric" mm.nc || { echo "metric NC output differs"; ok=1; }
if grep -q "RECORD NUMBER" in.lst mm.lst; then echo "unexpected message"; ok=1; fi
exit $ok
