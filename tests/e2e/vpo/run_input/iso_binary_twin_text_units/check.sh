# The ISO 4343 run of the case and the binary run of the same source give the same NC output
# and the same listing but for the CL file's name (the records of both are numbered 10, 20,
# ...: the card sequence of the ISO text, the source records of the binary file).
export VNRX_ROOT_DIR="$BIN" VNRX_TMP_DIR="$WORK/tmp" VNRX_TEST_CLOCK=1700000000 TZ=UTC
"$BIN/vpo" -MDF=m -CLF=part.clf -O=bin -L=bin -R=UNBLK > /dev/null
same_text "$CASE/expected.nc" iso.nc
same_text "$CASE/expected.nc" bin.nc
lines_in_order "$CASE/expected.lst.lines" iso.lst
diff <(grep -v '^CL FILE' iso.lst) <(grep -v '^CL FILE' bin.lst)
# With UNITS handled (I(841) = 1) both carry it out: the move of 10 mm is X.3937 in inches.
"$BIN/vpo" -MDF=units -CLF=part.iso -O=iso_units -L=NONE -R=UNBLK > /dev/null
"$BIN/vpo" -MDF=units -CLF=part.clf -O=bin_units -L=NONE -R=UNBLK > /dev/null
same_text "$CASE/expected.nc.units" iso_units.nc
same_text "$CASE/expected.nc.units" bin_units.nc
