# The run's own console lines (not those of the record loop).
vpo_run_lines .out | same_text <(expected "$CASE/expected.out.run") -
# Output and listing names for a table of switch combinations: each row runs vpo once more
# (same clean environment as the case) and compares the run's own lines (those that begin
# "**") with the row's expectation; the named files must exist afterwards and the user's
# CL file stays. Clock: 5 March 2026, 09:05:07.
run() {
  env -i PATH=/usr/bin:/bin HOME="$WORK" TZ=UTC LOGNAME=tester LANG=C VNRX_TMP_DIR="$WORK/tmp" \
    VNRX_ROOT_DIR="$WORK/root" VNRX_TEST_CLOCK=1772701507 "$BIN/vpo" -MDF=m -CLF=part "$@"
}
fail=0
row() {  # row "switches" expected-lines... ; files listed after "--" must exist
  local sw=$1; shift
  local want=() files=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do want+=("$1"); shift; done
  [ "${1:-}" = -- ] && shift && files=("$@")
  rm -f ./*.nc ./*.lst LINEPRINTER.FIL
  # shellcheck disable=SC2086
  got=$(run $sw | grep '^ \*\*[A-Za-z]' | sed "s#$WORK#@WORK@#g")
  exp=$(printf ' %s\n' "${want[@]}")
  if [ "$got" != "$exp" ]; then echo "row [$sw]:"; diff <(echo "$exp") <(echo "$got"); fail=1; fi
  for f in "${files[@]}"; do [ -f "$f" ] || { echo "row [$sw]: $f not written"; fail=1; }; done
  [ -z "$(ls -A tmp)" ] || { echo "row [$sw]: scratch left: $(ls -A tmp)"; fail=1; }
  [ -f part.clf ] || { echo "row [$sw]: the user's CL file was deleted"; fail=1; }
}
U='**USING @WORK@/root/m.mdfa**'
row "" "$U" '**USING part.clf**' '**GENERATING part_05MAR.nc**' '**GENERATING part-2603-m.lst**' -- part_05MAR.nc part-2603-m.lst
row "-O=out" "$U" '**USING part.clf**' '**GENERATING out_05MAR.nc**' '**GENERATING part-2603-m.lst**' -- out_05MAR.nc
row "-O=out.nc" "$U" '**USING part.clf**' '**GENERATING out_05MAR.nc**' '**GENERATING part-2603-m.lst**' -- out_05MAR.nc
row "-O=none" "$U" '**USING part.clf**' '**GENERATING part-2603-m.lst**'
row "-O=NONEX" "$U" '**USING part.clf**' '**GENERATING NONEX_05MAR.nc**' '**GENERATING part-2603-m.lst**' -- NONEX_05MAR.nc
row "-O=PTP" '**Punch currently not supported**' "$U" '**USING part.clf**' '**GENERATING part-2603-m.lst**'
row "-L=NONE" "$U" '**USING part.clf**' '**GENERATING part_05MAR.nc**'
row "-L=mylist.lst" "$U" '**USING part.clf**' '**GENERATING part_05MAR.nc**' '**GENERATING mylist-2603-m.lst**' -- mylist-2603-m.lst
row "-DEFO=job" "$U" '**USING job.clf **' '**GENERATING job_05MAR.nc**' '**GENERATING job-2603-m.lst**' -- job_05MAR.nc job-2603-m.lst
row "-DEFO=job -O=out" "$U" '**USING job.clf **' '**GENERATING out_05MAR.nc**' '**GENERATING job-2603-m.lst**'
row "-R=UNBLK -L=TERM" "$U" '**USING part.clf**' '**GENERATING part_05MAR.nc**' '**GENERATING LINEPRINTER.FIL**' -- LINEPRINTER.FIL
exit $fail
