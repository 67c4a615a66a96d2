# The inch run (args) against nc.expected; then the same CL file with metric output
# (-UNITS=INMM, length factor 25.4) against nc_mm.expected. Neither listing has a message.
case_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export VNRX_ROOT_DIR="$BIN" VNRX_APT_VOC="$WORK/apt.voc" VNRX_TEST_CLOCK=1700000000
ok=0
diff -u "$case_dir/nc.expected" in.nc || { echo "inch NC output differs"; ok=1; }
"$BIN/vpo" -MDF=mill.mdfa -CLF=part.iso -O=mm.nc -L=mm.lst -UNITS=INMM -R=UNBLK >/dev/null || { echo "metric run failed"; ok=1; }
diff -u "$case_dir/nc_mm.expected" mm.nc || { echo "metric NC output differs"; ok=1; }
if grep -q "RECORD NUMBER" in.lst mm.lst; then echo "unexpected message"; ok=1; fi
exit $ok
