#!/usr/bin/env bash
# Instructions a point of vpo on the benchmark's jobs, counted by callgrind (which does not
# depend on the machine's load).
#
#   bash bench/instructions.sh [-n POINTS] [-k] BIN_DIR
#
# Generates the jobs of bench/run.sh at POINTS points (default 20000) and at twice as many,
# runs vpo on each under valgrind --tool=callgrind with the listing off and on, and prints
# per run the instructions counted, those a point (the count over the points) and those a
# further point (the difference of the two lengths over POINTS: the part of the run that
# grows with the file, without its start-up). With -k the callgrind files of the shorter
# jobs are kept in the current directory (callgrind.JOB.LISTING) for callgrind_annotate.
set -euo pipefail
points=20000
keep=""
while getopts "n:k" opt; do
  case $opt in
    n) points=$OPTARG ;;
    k) keep=1 ;;
    *) echo "usage: bash bench/instructions.sh [-n POINTS] [-k] BIN_DIR" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -eq 1 ] || { echo "usage: bash bench/instructions.sh [-n POINTS] [-k] BIN_DIR" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "instructions.sh: valgrind is missing" >&2; exit 2; }
bin=$(cd "$1" && pwd)
repo=$(cd "$(dirname "$0")/.." && pwd)
here=$(pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/vnrx-instructions.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scratch" "$work/long"
cd "$work"
export LANG=C TZ=UTC VNRX_TMP_DIR="$work/scratch" VNRX_ROOT_DIR="$bin" VNRX_APT_VOC="$repo/data/apt.voc"
. "$repo/bench/jobs.sh"
make_jobs "$bin" "$repo" "$points"
(cd long && make_jobs "$bin" "$repo" $((2 * points)))

printf '%-28s %14s %10s %12s\n' "run" "instructions" "a point" "a further"
# instructions DIR INPUT MDFA off|on OUT_FILE: the instructions of vpo on DIR/INPUT
instructions() {
  local l=-L=NONE
  [ "$4" = on ] && l=-L=job.lpt
  (cd "$1" && valgrind --tool=callgrind --callgrind-out-file="$5" "$bin/vpo" -MDF="$3" -CLF="$2" -O=job.ptp "$l" \
    > run.out 2> run.err) || { cat "$1/run.out" "$1/run.err" >&2; exit 1; }
  awk '/^(summary|totals):/ {print $2; exit}' "$1/$5"
}
# count LABEL INPUT MDFA off|on
count() {
  local f="callgrind.$1.$4" short long
  short=$(instructions . "$2" "$3" "$4" "$f")
  long=$(instructions long "$2" "$3" "$4" "$f")
  rm -f "long/$f"
  awk -v l="$1, listing $4" -v s="$short" -v g="$long" -v p="$points" 'BEGIN {
    printf "%-28s %14d %10.0f %12.0f\n", l, s, s / p, (g - s) / p }'
  if [ -n "$keep" ]; then mv "$f" "$here/"; else rm -f "$f"; fi
}
count three job.clf bench.mdfa off
count three job.clf bench.mdfa on
count iso job.iso bench.mdfa off
count iso job.iso bench.mdfa on
count five job5.clf bench5.mdfa off
count five job5.clf bench5.mdfa on
count post post.clf bench.mdfa off
count post post.clf bench.mdfa on
