# The real pathcvt, found in VNRX_ROOT_DIR, converts the source into the scratch CL file; the
# file is the one pathcvt makes of the source when run by hand.
u=$(id -un)
scratch="tmp/${u}9_5_7_.clf"
grep -q "^ STATUS 0 TYPE 21$" .out || { echo "step failed"; exit 1; }
[ -s "$scratch" ] || { echo "no scratch CL file"; ls tmp; exit 1; }
env -i PATH=/usr/bin:/bin LOGNAME=tester VNRX_ROOT_DIR="$BIN" "$BIN/pathcvt" -o=direct.clf part.cls >/dev/null
cmp "$scratch" direct.clf || exit 1
