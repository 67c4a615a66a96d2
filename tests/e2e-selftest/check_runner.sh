#!/usr/bin/env bash
# Runs the end-to-end runner on one case of this folder and checks how the runner reports it.
#   check_runner.sh CASE_DIR
# A case here is an ordinary end-to-end case whose program is "echo_args" (a stand-in that
# prints its arguments one a line), with a file expected.runner whose first line says how the
# runner must end: "passed" (status 0), "failed" (status 1) or "skipped" (status 77); each of
# its further lines must be a whole line of what the runner printed.
set -eu -o pipefail
case_dir=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
bin=$(mktemp -d "${TMPDIR:-/tmp}/selftest.XXXXXX")
trap 'rm -rf "$bin"' EXIT
printf '#!/bin/sh\nfor a in "$@"; do printf "%%s\\n" "$a"; done\n' > "$bin/echo_args"
chmod +x "$bin/echo_args"
rc=0
bash "$here/../e2e/run_case.sh" "$case_dir" "$bin" > "$bin/report" 2>&1 || rc=$?
want=$(head -n 1 "$case_dir/expected.runner")
case $want in
  passed) want_rc=0 ;;
  failed) want_rc=1 ;;
  skipped) want_rc=77 ;;
  *) echo "expected.runner: unknown outcome $want"; exit 1 ;;
esac
fail=0
if [ "$rc" != "$want_rc" ]; then echo "runner status $rc, expected $want_rc ($want)"; fail=1; fi
while IFS= read -r line; do
  grep -qxF -- "$line" "$bin/report" || { echo "runner did not print: $line"; fail=1; }
done < <(tail -n +2 "$case_dir/expected.runner")
if [ "$fail" != 0 ]; then echo "--- runner output"; cat "$bin/report"; fi
exit $fail
