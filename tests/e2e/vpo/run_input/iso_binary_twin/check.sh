# The ISO 4343 file and its binary twin (pathcvt of the equivalent source) give the same NC
# output, and the same listing but for the CL file's name and the record numbers: ISO input
# numbers its records by the card sequence, binary input by the source lines.
set -e
export VNRX_ROOT_DIR="$BIN" VNRX_TMP_DIR="$WORK/tmp" VNRX_APT_VOC="$WORK/apt.voc" VNRX_TEST_CLOCK=1700000000 TZ=UTC
"$BIN/pathcvt" part.cls >/dev/null
"$BIN/vpo" -MDF=mill.mdfa -CLF=part.clf -O=bin.nc -L=bin.lst -R=UNBLK >/dev/null
cmp iso.nc bin.nc
norm() {
  sed -E -e '/^CL FILE/d' -e 's/RECORD NUMBER = [0-9]+ */RECORD NUMBER = # /' "$1" |
    awk '{ ok = NF >= 7; for (i = NF-6; ok && i <= NF; i++) if ($i !~ /^-?[0-9]*\.?[0-9]+$/) ok = 0;
           if (ok) $(NF-6) = "#"; print }'
}
diff <(norm iso.lst) <(norm bin.lst)
grep -q 'X1.5Y2.5Z3.5' iso.nc
