# The items each switch sets, a row per run of swread (mode 0) with the switches of the row.
# Defaults: L(694) F, L(435) T, L(436) T, L(413) F, L(834) F, L(437) T, L(415) F, L(416) F,
# I(749) 1, I(750) 1.
fail=0
row() {
  local sw=$1 want=$2
  # shellcheck disable=SC2086
  got=$(env -i PATH=/usr/bin:/bin HOME="$WORK" TZ=UTC LOGNAME=tester LANG=C VNRX_TMP_DIR="$WORK/tmp" \
    VNRX_ROOT_DIR="$WORK" "$BIN/svctool" swread -MDF=m -CLF=part $sw | grep '^ ITEMS' | sed 's/^ ITEMS //')
  [ "$got" = "$want" ] || { echo "row [$sw]: got [$got] want [$want]"; fail=1; }
}
D='L(694)=F L(435)=T L(436)=T L(413)=F L(834)=F L(437)=T L(415)=F L(416)=F I(749)=1 I(750)=1'
row "" "$D"
row "-ET=OFF -EL=off" 'L(694)=F L(435)=F L(436)=F L(413)=F L(834)=F L(437)=T L(415)=F L(416)=F I(749)=1 I(750)=1'
# YES is no keyword of ET and leaves it.
row "-ET=YES" "$D"
# The full name only: -E and -ETX are not ET.
row "-E=OFF" "$D"
row "-UNITS=INMM" 'L(694)=F L(435)=T L(436)=T L(413)=F L(834)=F L(437)=T L(415)=F L(416)=T I(749)=1 I(750)=1'
row "-UNITS=mmin" 'L(694)=F L(435)=T L(436)=T L(413)=F L(834)=F L(437)=T L(415)=T L(416)=F I(749)=1 I(750)=1'
row "-UNITS=MMMM" 'L(694)=F L(435)=T L(436)=T L(413)=F L(834)=F L(437)=T L(415)=T L(416)=T I(749)=1 I(750)=1'
row "-UNITS=MM" 'L(694)=F L(435)=T L(436)=T L(413)=F L(834)=F L(437)=T L(415)=T L(416)=F I(749)=1 I(750)=1'
row "-UNITS=MMX" "$D"
row "-FMT=PACK" 'L(694)=F L(435)=T L(436)=T L(413)=T L(834)=F L(437)=T L(415)=F L(416)=F I(749)=1 I(750)=1'
row "-FMT=TLLST" 'L(694)=F L(435)=T L(436)=T L(413)=T L(834)=T L(437)=T L(415)=F L(416)=F I(749)=1 I(750)=1'
row "-FMT=COL" "$D"
row "-COM=NO" 'L(694)=F L(435)=T L(436)=T L(413)=F L(834)=F L(437)=F L(415)=F L(416)=F I(749)=1 I(750)=1'
row "-O=NONE -L=none" 'L(694)=F L(435)=T L(436)=F L(413)=F L(834)=F L(437)=T L(415)=F L(416)=F I(749)=0 I(750)=0'
row "-L=TERM" 'L(694)=F L(435)=T L(436)=T L(413)=F L(834)=F L(437)=T L(415)=F L(416)=F I(749)=3 I(750)=1'
# Unattended: messages off the console, a terminal listing goes to the listing file.
row "-R=UNBLK -L=TERM" 'L(694)=T L(435)=F L(436)=T L(413)=F L(834)=F L(437)=T L(415)=F L(416)=F I(749)=1 I(750)=1'
row "-R=blk" "$D"
exit $fail
