# The older listing keeps its bytes; no temporary file, NC output or reservation is left.
[ "$(cat part.lpt)" = "an older listing" ] || { echo "the older listing changed"; exit 1; }
[ "$(ls | tr '\n' ' ')" = "m.mdfa part.clf part.lpt tmp " ] || { echo "files: $(ls)"; exit 1; }
no_reservations
# Further rows, in the case's clean environment: the console lines of the run (trailing
# blanks cut) and exit status 1; no NC output is made.
row() {
  local want=$1 status=0
  shift
  env -i PATH=/usr/bin:/bin HOME="$WORK" TZ=UTC LOGNAME=tester LANG=C VNRX_TMP_DIR="$WORK/tmp" \
    VNRX_ROOT_DIR="$WORK" "$BIN/vpo" -MDF=m -CLF=part "$@" > row.out || status=$?
  [ "$status" = 1 ] || { echo "row [$*]: exit status $status"; return 1; }
  sed 's/ *$//' row.out | same_text "$want" -
  [ ! -e part.nc ] || { echo "row [$*]: part.nc made"; return 1; }
  no_reservations
}
row "$CASE/expected.out.unattended" -L=nodir/list -R=UNBLK
row "$CASE/expected.out.printer" -L=LPT
