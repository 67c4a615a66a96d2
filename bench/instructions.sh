#!/usr/bin/env bash
# Instructions a point of vpo on the benchmark's jobs, counted by callgrind (which does not
# depend on the machine's load).
#
#   bash bench/instructions.sh [-n POINTS] [-k] BIN_DIR
#
# Generates the jobs of bench/run.sh at POINTS points (default 20000), runs vpo on each
# under valgrind --tool=callgrind with the listing off and on, and prints per run the
# instructions counted over the points. With -k the callgrind files are kept in the current
# directory (callgrind.JOB.LISTING) for callgrind_annotate.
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
mkdir -p "$work/scratch"
cd "$work"
export LANG=C TZ=UTC VNRX_TMP_DIR="$work/scratch" VNRX_ROOT_DIR="$bin" VNRX_APT_VOC="$repo/data/apt.voc"
. "$repo/bench/jobs.sh"
make_jobs "$bin" "$repo" "$points"

printf '%-28s %14s %12s\n' "run" "instructions" "per point"
# count LABEL INPUT MDFA off|on
count() {
  local l=-L=NONE f="callgrind.$1.$4"
  [ "$4" = on ] && l=-L=job.lpt
  valgrind --tool=callgrind --callgrind-out-file="$f" "$bin/vpo" -MDF="$3" -CLF="$2" -O=job.ptp "$l" \
    > run.out 2> run.err || { cat run.out run.err >&2; exit 1; }
  local total
  total=$(awk '/^(summary|totals):/ {print $2; exit}' "$f")
  printf '%-28s %14d %12.0f\n' "$1, listing $4" "$total" "$(awk -v t="$total" -v p="$points" 'BEGIN {print t / p}')"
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
