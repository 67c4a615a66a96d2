# The maximum feed M(2) = 400 given in the millimetre file: FEDRAT/500 (mm/min) is clamped
# to F400.
same_text "$CASE/expected.nc" given.nc
run() {
  env -i PATH=/usr/bin:/bin HOME="$WORK" TZ=UTC LOGNAME=tester LANG=C VNRX_TMP_DIR="$WORK/tmp" \
    VNRX_ROOT_DIR="$BIN" VNRX_APT_VOC="$WORK/apt.voc" VNRX_TEST_CLOCK=1798367400 "$BIN/$@" > /dev/null
}
# kelg rewrites the file with the items that differ from the defaults: M(2), held in
# millimetres while kelg edits a millimetre file, equals the default number 400 and is left
# out.
run kelg -ou=rewritten given
grep -q '^L756,F' rewritten.mdfa
! grep -q '^M2,' rewritten.mdfa || { echo "M2 written"; exit 1; }
# So the loader must take an M item that a millimetre file leaves out as the default number
# in millimetres: the rewritten file and a file written without M2 clamp the feed the same.
run vpo -MDF=rewritten -CLF=part -O=rewritten -L=NONE -R=UNBLK
same_text "$CASE/expected.nc" rewritten.nc
run vpo -MDF=left_out -CLF=part -O=left_out -L=NONE -R=UNBLK
same_text "$CASE/expected.nc" left_out.nc
