#!/usr/bin/env bash
# Drafts the expectations of a case from what its program gives, for checking by hand:
#   draft_expectations.sh CASE_DIR [OUTPUT=NAME...]
# runs the case as the runner does (programs from BIN, default build-plain/bin) and writes
# beside the case's files expected.out.new and expected.err.new (the work directory written
# @WORK@) and, for each OUTPUT=NAME, the work directory's file OUTPUT as NAME.new. It never
# writes an expectation: a draft becomes one only once each of its lines has been checked
# against the documented behaviour, and it is renamed by hand then.
set -eu -o pipefail
here=$(cd "$(dirname "$0")" && pwd)
case_dir=$(cd "$1" && pwd)
shift
bin=$(cd "${BIN:-$here/../../build-plain/bin}" && pwd)
kept=$(mktemp)
E2E_KEEP_WORK="$kept" bash "$here/run_case.sh" "$case_dir" "$bin" >/dev/null || true
work=$(cat "$kept")
rm -f "$kept"
[ -d "$work" ] || { echo "the case did not run"; exit 1; }
sed "s#$work#@WORK@#g" "$work/.out" > "$case_dir/expected.out.new"
sed "s#$work#@WORK@#g" "$work/.err" > "$case_dir/expected.err.new"
for pair in "$@"; do
  cp "$work/${pair%%=*}" "$case_dir/${pair#*=}.new"
done
rm -rf "$work"
ls "$case_dir"/*.new
