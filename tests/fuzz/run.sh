#!/usr/bin/env bash
# Runs the fuzz targets of a fuzz build, each for a time, several at once.
#
#   tests/fuzz/run.sh [-t SECONDS] [-j PARALLEL] [-b BUILD_DIR] [-c CORPUS_DIR] [TARGET...]
#
# -t  seconds each target runs (default 30)
# -j  targets run at the same time (default 4)
# -b  the fuzz build directory (default build-fuzz)
# -c  keep the corpora in CORPUS_DIR/<target> (grown from run to run); without it each
#     target starts from its seeds in a scratch directory that is removed at the end
# TARGET...  the targets to run (default all: the folders of tests/fuzz with a seeds folder)
# A target's folder may hold a libFuzzer dictionary, named dictionary.
# A target that finds a crash, a hang (an input that runs a minute), a sanitizer report, a
# floating-point trap or a leak stops; its input is kept in BUILD_DIR/fuzz-findings/<target>/
# and the run ends with status 1 after the others have finished. Each target's log is
# BUILD_DIR/fuzz-logs/<target>.log.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
seconds=30
parallel=4
build=build-fuzz
corpora=
while getopts "t:j:b:c:" opt; do
  case $opt in
    t) seconds=$OPTARG ;;
    j) parallel=$OPTARG ;;
    b) build=$OPTARG ;;
    c) corpora=$OPTARG ;;
    *) sed -n '2,15p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
build=$(cd "$build" && pwd) || exit 2
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
  for d in "$here"/*/; do
    d=${d%/}
    [ -d "$d/seeds" ] && targets+=("${d##*/}")
  done
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vnrx-fuzz-run.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$build/fuzz-findings" "$build/fuzz-logs"

run_one() {
  local t=$1
  local program=$build/fuzz/fuzz_$t
  local corpus=${corpora:+$corpora/$t}
  corpus=${corpus:-$scratch/corpus/$t}
  local findings=$build/fuzz-findings/$t
  local log=$build/fuzz-logs/$t.log
  mkdir -p "$corpus" "$findings" "$scratch/tmp/$t"
  if [ ! -x "$program" ]; then
    echo "$t: no program $program" | tee "$log"
    return 1
  fi
  # A target's words, when it has a dictionary.
  local dict=()
  [ -f "$here/$t/dictionary" ] && dict=(-dict="$here/$t/dictionary")
  # Standard output (the programs' console) is discarded; TMPDIR holds the target's work
  # directory, removed with the scratch directory even when the target stops on a finding.
  TMPDIR=$scratch/tmp/$t "$program" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2560 \
    -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$findings/" "${dict[@]}" \
    "$corpus" "$here/$t/seeds" </dev/null >"$log" 2>&1
  local status=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  if [ $status -eq 0 ]; then
    echo "$t: nothing found in ${seconds}s (${runs:-?} inputs)"
  else
    echo "$t: FOUND (status $status), see $log and $findings/"
    grep -m1 -E '^==[0-9]+==ERROR|^SUMMARY|runtime error|==fuzz==|ERROR: libFuzzer' "$log" | sed 's/^/    /'
  fi
  return $status
}
export -f run_one
export build seconds corpora scratch here

echo "== fuzz targets (${seconds}s each, $parallel at a time): ${targets[*]}"
if printf '%s\n' "${targets[@]}" | xargs -P "$parallel" -I{} bash -c 'run_one "$@"' _ {}; then
  echo "== fuzz targets: nothing found"
else
  echo "== fuzz targets: a finding or a failure, see above"
  exit 1
fi
