# The run of the case is mode 1; each row of files/modes.table is run here on the same CL
# source, its machine data the base items with the direction mode I(1292) and the row's
# items. For each: the NC blocks after the leader, the % and the start-up codes G70 and G90
# (without their sequence numbers, N0030 to N0070), and the block times of the listing (the
# last column of the lines with the record number), whole and in order; no message.
fail=0
while IFS='|' read -r mode items words times; do
  mode=$(echo $mode)
  case "$mode" in ''|'#'*) continue ;; esac
  dir=mode$mode
  mkdir -p "$dir/tmp"
  cp part.cls apt.voc "$dir/"
  { cat base.mdfa; echo "I1292,$mode"; for i in $items; do echo "$i"; done; } > "$dir/m.mdfa"
  (cd "$dir" && env -i PATH=/usr/bin:/bin HOME="$PWD" TZ=UTC LANG=C LOGNAME=tester VNRX_ROOT_DIR="$BIN" \
     VNRX_TMP_DIR="$PWD/tmp" VNRX_APT_VOC="$PWD/apt.voc" "$BIN/vpo" -MDF=m -CLF=part -R=UNBLK >run.out 2>&1) ||
    { echo "mode $mode: vpo failed"; cat "$dir/run.out"; fail=1; continue; }
  want=$(echo $words)
  got=$(sed -n '5,$p' "$dir/part.nc" | sed -E 's/^N[0-9]{4}//; s/<CR><LF>$//' | tr '\n' ' ' | sed 's/ $//')
  [ "$got" = "$want" ] || { echo "mode $mode: NC blocks '$got', want '$want'"; fail=1; }
  got=$(sed -n '/RECNO/,$p' "$dir/part.lst" | awk '$NF ~ /^[0-9]*\.[0-9][0-9]$/ && $(NF-1) == "0" {print $NF}' |
        tail -n +3 | tr '\n' ' ' | sed 's/ $//')
  want=$(echo $times)
  [ "$got" = "$want" ] || { echo "mode $mode: block times '$got', want '$want'"; fail=1; }
  if grep -q 'RECORD NUMBER' "$dir/part.lst"; then echo "mode $mode: a message"; fail=1; fi
done < modes.table
# The case's own run is the run of mode 1.
cmp -s part.nc mode1/part.nc || { echo "the case's run differs from mode 1"; fail=1; }
exit $fail
