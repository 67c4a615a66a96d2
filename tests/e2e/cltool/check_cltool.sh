# Runs cltool in the work directory of a case and compares its standard output with the
# case's cltool.expected (and its status with cltool.status, default 0). A case's check.sh
# sources this file with the cltool arguments; @WORK@ in cltool.expected stands for the
# work directory.
case_dir=$(cd "$(dirname "${BASH_SOURCE[1]}")" && pwd)
"$BIN/cltool" "$@" >cltool.out 2>cltool.err
rc=$?
want_rc=0
[ -f "$case_dir/cltool.status" ] && want_rc=$(cat "$case_dir/cltool.status")
ok=0
if [ "$rc" != "$want_rc" ]; then echo "cltool exit status $rc, expected $want_rc"; ok=1; fi
if ! diff -u <(sed -e "s#@WORK@#$WORK#g" "$case_dir/cltool.expected") cltool.out; then
  echo "cltool output differs"; ok=1
fi
if [ -s cltool.err ]; then echo "--- cltool stderr"; cat cltool.err; ok=1; fi
exit $ok
