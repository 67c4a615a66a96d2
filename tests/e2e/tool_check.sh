# Shared by the check scripts of the driver cases (cltool, h15tool, h16tool).
#   tool_check TOOL CASE_DIR ARG...
# runs TOOL with the arguments in the work directory of a case and compares its standard
# output with the case's TOOL.expected (and its status with TOOL.status, default 0); its
# standard error must be empty. When the case has nc.expected, the NC output file out.nc must
# equal it; when it has listing.lines, each of its lines must be a whole line of the listing
# out.lst, in that order. @WORK@ in TOOL.expected stands for the work directory. Returns 0
# when everything matches, 1 otherwise.
tool_check() {
  local tool=$1 case_dir=$2
  shift 2
  "$BIN/$tool" "$@" >"$tool.out" 2>"$tool.err"
  local rc=$? want_rc=0 ok=0
  [ -f "$case_dir/$tool.status" ] && want_rc=$(cat "$case_dir/$tool.status")
  if [ "$rc" != "$want_rc" ]; then echo "$tool exit status $rc, expected $want_rc"; ok=1; fi
  if ! diff -u <(sed -e "s#@WORK@#$WORK#g" "$case_dir/$tool.expected") "$tool.out"; then
    echo "$tool output differs"; ok=1
  fi
  if [ -s "$tool.err" ]; then echo "--- $tool stderr"; cat "$tool.err"; ok=1; fi
  if [ -f "$case_dir/nc.expected" ]; then
    if ! diff -u "$case_dir/nc.expected" out.nc; then echo "NC output differs"; ok=1; fi
  fi
  if [ -f "$case_dir/listing.lines" ]; then
    lines_in_order "$case_dir/listing.lines" out.lst || ok=1
  fi
  return $ok
}
