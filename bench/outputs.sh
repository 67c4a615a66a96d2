#!/usr/bin/env bash
# The NC programs and listings of the benchmark's jobs, for comparing two builds byte for
# byte.
#
#   bash bench/outputs.sh [-n POINTS] BIN_DIR OUT_DIR
#
# Generates the jobs of bench/run.sh at POINTS points (default 20000): the three-axis binary
# file, its ISO 4343 twin, its five-axis twin (on run.sh's head-table machine), the CL
# source and the post-command file, runs vpo on each with a listing, and leaves in OUT_DIR
# per job JOB.ptp (the NC program), JOB.lpt (the listing) and JOB.out (the console). Two
# OUT_DIRs of two builds compare with `cmp` file by file (the listing's page header carries
# the date and time of the run: TZ and the run's clock are fixed through the environment
# as the e2e cases fix them).
set -euo pipefail
points=20000
while getopts "n:" opt; do
  case $opt in
    n) points=$OPTARG ;;
    *) echo "usage: bash bench/outputs.sh [-n POINTS] BIN_DIR OUT_DIR" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -eq 2 ] || { echo "usage: bash bench/outputs.sh [-n POINTS] BIN_DIR OUT_DIR" >&2; exit 2; }
bin=$(cd "$1" && pwd)
repo=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/vnrx-outputs.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scratch"
cd "$work"
export LANG=C TZ=UTC VNRX_TMP_DIR="$work/scratch" VNRX_ROOT_DIR="$bin" VNRX_APT_VOC="$repo/data/apt.voc"
export VNRX_TEST_CLOCK=1804255620 LOGNAME=tester

# Every name is given relative to the work directory, so that the console and the
# listing's header name the same files in every run.
. "$repo/bench/jobs.sh"
make_jobs "$bin" "$repo" "$points"

# job NAME INPUT MDFA [on]: the NC program (NAME.ptp), with "on" the listing (NAME.lpt), and
# the console with the exit status (NAME.out) of vpo on INPUT.
job() {
  local rc=0 l=-L=NONE
  [ "${4:-}" = on ] && l=-L=$1.lpt
  "$bin/vpo" -MDF="$3" -CLF="$2" -O="$1.ptp" "$l" > "$1.out" 2>&1 || rc=$?
  echo "status $rc" >> "$1.out"
  mv "$1".* "$out/"
}
job three job.clf bench.mdfa on
job iso job.iso bench.mdfa on
job five job5.clf bench5.mdfa on
job source job.cls bench.mdfa on
job commands post.clf bench.mdfa on
# Without the listing too: the NC program must not depend on it.
job three_nolist job.clf bench.mdfa
job five_nolist job5.clf bench5.mdfa
