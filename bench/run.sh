#!/usr/bin/env bash
# Throughput and memory of the postprocessor on large generated CL files.
#
#   bash bench/run.sh [-n POINTS] [-s SOURCE_POINTS] [-r REPEATS] [-m MDFA] BIN_DIR
#
# BIN_DIR is the build's bin directory (e.g. build/bin of a Release build); nothing is
# built here. Into a temporary directory the script generates a binary CL file and ISO
# 4343 text of POINTS GOTO points (default 1000000), the five-axis twin of the binary file
# (MULTAX points with the surface normal as tool axis), a CL source of SOURCE_POINTS
# (default 100000) and a binary CL file of POINTS post commands without motion (CYCLE/DRILL
# and CYCLE/OFF in turn), each also at a tenth of its length for the memory check. It then runs
#   - vpo on each file, listing off (-L=NONE) and listing on (a listing file), the five-axis
#     file on a head-table machine (a B head about Y, a C table about Z) and the ratio of
#     its time per point to that of the three-axis binary file;
#   - pathcvt on the CL source;
#   - the CL reading path alone (bench_cl_read: the channel layer for binary files, the
#     ISO reader for text);
# and prints per run the median wall time of REPEATS runs (default 3), points per second,
# the peak resident memory (from /usr/bin/time -v), the physical floor (reading the input
# and writing an output of the same size as the run's output, with cat and head) and the
# ratio of the run to the floor. The memory line compares each run with the same run on
# the file a tenth as long: a ratio above 1.1 means memory grows with the file.
# Without vpo in BIN_DIR the vpo runs are skipped with a notice; the others still run.
# The machine data: -m MDFA, else bench/bench.mdfa, on which every command of both jobs is
# valid (README, Performance); there a vpo run that gives a numbered message stops the
# script. The five-axis job always runs on the head-table machine data written for the run;
# the post-command job always runs on bench/bench.mdfa.
set -euo pipefail

points=1000000
source_points=100000
repeats=3
mdfa=""
while getopts "n:s:r:m:" opt; do
  case $opt in
    n) points=$OPTARG ;;
    s) source_points=$OPTARG ;;
    r) repeats=$OPTARG ;;
    m) mdfa=$OPTARG ;;
    *) echo "usage: bash bench/run.sh [-n POINTS] [-s SOURCE_POINTS] [-r REPEATS] [-m MDFA] BIN_DIR" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ $# -ne 1 ]; then
  echo "usage: bash bench/run.sh [-n POINTS] [-s SOURCE_POINTS] [-r REPEATS] [-m MDFA] BIN_DIR" >&2
  exit 2
fi
for v in "$points" "$source_points" "$repeats"; do
  [[ $v =~ ^[0-9]+$ ]] || { echo "run.sh: not a count: $v" >&2; exit 2; }
done
[ "$points" -ge 500 ] && [ "$source_points" -ge 500 ] && [ "$repeats" -ge 1 ] ||
  { echo "run.sh: POINTS and SOURCE_POINTS must be at least 500, REPEATS at least 1" >&2; exit 2; }

bin=$(cd "$1" && pwd)
repo=$(cd "$(dirname "$0")/.." && pwd)
for p in bench_gen_cl bench_cl_read pathcvt; do
  [ -x "$bin/$p" ] || { echo "run.sh: $bin/$p is missing: build the suite first" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "run.sh: /usr/bin/time is missing: run bash scripts/setup.sh" >&2; exit 2; }
if [ -n "$mdfa" ]; then
  [ -f "$mdfa" ] || { echo "run.sh: $mdfa not found" >&2; exit 2; }
  mdfa=$(cd "$(dirname "$mdfa")" && pwd)/$(basename "$mdfa")
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/vnrx-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scratch"
cd "$work"
export LANG=C TZ=UTC VNRX_TMP_DIR="$work/scratch" VNRX_ROOT_DIR="$bin" VNRX_APT_VOC="$repo/data/apt.voc"

# The machine data of the run.
post_mdfa=$repo/bench/bench.mdfa
if [ -z "$mdfa" ]; then
  mdfa=$post_mdfa
  mdfa_text="bench/bench.mdfa"
else
  mdfa_text=$mdfa
fi

# The head-table machine of the five-axis job: bench/bench.mdfa (every command of the job
# valid) with a B head about Y (I(2) = 2, I(4) = 2) with the pivot 4 above the tool tip and a
# C table about Z (I(3) = 3, I(5) = 1) turning the shortest way within 0 to 360, both words
# valid, all five axes in one block.
mdfa5=$work/bench5.mdfa
{ cat "$repo/bench/bench.mdfa"
  printf '%s\n' 'C25,B' 'C26,C' 'I2,2' 'I3,3' 'I4,2' 'I5,1' 'I895,1' 'I896,1' 'I1032,15' 'M44,4.0' \
    'I1293,6' 'L9,T' 'R11,360.0' 'R12,0.0'; } > "$mdfa5"

small=$((points / 10))
small_source=$((source_points / 10))
echo "== generating (bench_gen_cl)"
"$bin/bench_gen_cl" clf "$points" job.clf
"$bin/bench_gen_cl" clf "$small" small.clf
"$bin/bench_gen_cl" -A clf "$points" job5.clf
"$bin/bench_gen_cl" -A clf "$small" small5.clf
"$bin/bench_gen_cl" iso "$points" job.iso
"$bin/bench_gen_cl" iso "$small" small.iso
"$bin/bench_gen_cl" cls "$source_points" job.cls
"$bin/bench_gen_cl" cls "$small_source" small.cls
"$bin/bench_gen_cl" post "$points" post.clf
"$bin/bench_gen_cl" post "$small" small_post.clf

now() { date +%s.%N; }
size() { stat -c %s "$1"; }

# median of numbers on standard input
median() { sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

# measure LABEL COMMAND...: runs the command REPEATS times in an emptied directory out/,
# where its output goes; sets last_seconds (median wall time), last_kb (largest peak
# resident set) and last_out (bytes the run left in out/). A failing run, or with
# must_finish set a run whose console lacks "POSTPROCESSING FINISHED" or, with quiet_runs
# set, shows a numbered message (the job is not valid on its machine data), stops the
# script.
must_finish=""
quiet_runs=""
measure() {
  local label=$1
  shift
  local times=() kb=0 i t0 t1 rss
  for ((i = 0; i < repeats; i++)); do
    rm -rf out && mkdir out
    t0=$(now)
    if ! /usr/bin/time -v -o time.txt "$@" > run.out 2> run.err ||
       { [ -n "$must_finish" ] && ! grep -q "POSTPROCESSING FINISHED" run.out; } ||
       { [ -n "$quiet_runs" ] && grep -q "RECORD NUMBER" run.out; }; then
      echo "run.sh: $label failed:" >&2
      if [ -n "$quiet_runs" ] && grep -q "RECORD NUMBER" run.out; then
        echo "run.sh: a numbered message: the job is not valid on its machine data" >&2
      fi
      cat run.out run.err >&2
      exit 1
    fi
    t1=$(now)
    times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}')")
    rss=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' time.txt)
    [ "$rss" -gt "$kb" ] && kb=$rss
  done
  last_seconds=$(printf '%s\n' "${times[@]}" | median)
  last_kb=$kb
  last_out=$(find out -type f -printf '%s\n' | awk '{t += $1} END {print t + 0}')
  return 0
}

# floor INPUT OUTPUT_BYTES: median time to read the input and write that many bytes.
floor() {
  local input=$1 bytes=$2 times=() i t0 t1
  for ((i = 0; i < repeats; i++)); do
    rm -f floor.out
    t0=$(now)
    cat "$input" > /dev/null
    head -c "$bytes" /dev/zero > floor.out
    t1=$(now)
    times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}')")
  done
  rm -f floor.out
  last_floor=$(printf '%s\n' "${times[@]}" | median)
}

printf '\n%-34s %9s %9s %12s %9s %9s %7s\n' "run" "points" "seconds" "points/s" "peak MB" "floor s" "ratio"
row() { # LABEL POINTS SECONDS KB FLOOR
  awk -v l="$1" -v p="$2" -v s="$3" -v k="$4" -v f="$5" 'BEGIN {
    printf "%-34s %9d %9.3f %12.0f %9.1f %9.3f %7.1f\n", l, p, s, (s > 0 ? p / s : 0), k / 1024, f, (f > 0 ? s / f : 0) }'
}
memory_lines=()
# memory LABEL KB_LONG KB_SHORT
memory() {
  memory_lines+=("$(awk -v l="$1" -v a="$2" -v b="$3" 'BEGIN {
    r = b > 0 ? a / b : 0
    printf "%-34s %9.1f MB at 10x length vs %.1f MB: %.2fx %s", l, a / 1024, b / 1024, r, (r <= 1.1 ? "(flat)" : "(GROWS with the file)") }')")
}

# run_pair LABEL POINTS SMALL_POINTS INPUT -- FULL COMMAND -- SHORT COMMAND: the run on
# the full file with its floor, and on the file a tenth as long for the memory line.
run_pair() {
  local label=$1 n=$2 input=$4
  shift 4
  local full=()
  shift # --
  while [ "$1" != "--" ]; do full+=("$1"); shift; done
  shift
  measure "$label" "${full[@]}"
  local s=$last_seconds kb=$last_kb
  pair_full_seconds=$s
  floor "$input" "$last_out"
  row "$label" "$n" "$s" "$kb" "$last_floor"
  measure "$label (1/10)" "$@"
  memory "$label" "$kb" "$last_kb"
}

# The reading path alone (its floor: reading the file, as it writes nothing).
run_pair "CL read, binary (channel layer)" "$points" "$small" job.clf \
  -- "$bin/bench_cl_read" job.clf -- "$bin/bench_cl_read" small.clf
run_pair "CL read, ISO 4343 (ISO reader)" "$points" "$small" job.iso \
  -- "$bin/bench_cl_read" job.iso -- "$bin/bench_cl_read" small.iso

# pathcvt: CL source to binary CL file.
run_pair "pathcvt, CL source" "$source_points" "$small_source" job.cls \
  -- "$bin/pathcvt" -O=out/job.clf job.cls -- "$bin/pathcvt" -O=out/small.clf small.cls

if [ -x "$bin/vpo" ]; then
  must_finish=1
  [ "$mdfa" = "$post_mdfa" ] && quiet_runs=1
  # vpo_run LABEL POINTS SMALL_POINTS INPUT SMALL_INPUT off|on [MDFA]
  vpo_run() {
    local l=(-L=NONE) ls=(-L=NONE) m=${7:-$mdfa}
    [ "$6" = on ] && l=(-L=out/job.lpt) && ls=(-L=out/small.lpt)
    run_pair "$1" "$2" "$3" "$4" \
      -- "$bin/vpo" -MDF="$m" -CLF="$4" -O=out/job.ptp "${l[@]}" \
      -- "$bin/vpo" -MDF="$m" -CLF="$5" -O=out/small.ptp "${ls[@]}"
    pair_seconds=$pair_full_seconds
  }
  vpo_run "vpo, binary, listing off" "$points" "$small" job.clf small.clf off
  three_off=$pair_seconds
  vpo_run "vpo, binary, listing on" "$points" "$small" job.clf small.clf on
  three_on=$pair_seconds
  vpo_run "vpo, five-axis binary, listing off" "$points" "$small" job5.clf small5.clf off "$mdfa5"
  five_off=$pair_seconds
  vpo_run "vpo, five-axis binary, listing on" "$points" "$small" job5.clf small5.clf on "$mdfa5"
  five_on=$pair_seconds
  five_axis_line=$(awk -v a="$five_off" -v b="$three_off" -v c="$five_on" -v d="$three_on" 'BEGIN {
    printf "five-axis time per point against three-axis: %.2fx with the listing off, %.2fx with it on (target: at most 1.5x)",
      (b > 0 ? a / b : 0), (d > 0 ? c / d : 0) }')
  vpo_run "vpo, ISO 4343, listing off" "$points" "$small" job.iso small.iso off
  vpo_run "vpo, ISO 4343, listing on" "$points" "$small" job.iso small.iso on
  vpo_run "vpo, CL source, listing off" "$source_points" "$small_source" job.cls small.cls off
  vpo_run "vpo, CL source, listing on" "$source_points" "$small_source" job.cls small.cls on
  vpo_run "vpo, post commands, listing off" "$points" "$small" post.clf small_post.clf off "$post_mdfa"
  vpo_run "vpo, post commands, listing on" "$points" "$small" post.clf small_post.clf on "$post_mdfa"
else
  echo
  echo "*** vpo is not in $bin: it is not built yet, so the vpo runs are skipped."
  echo "*** The figures above are the CL reading path and pathcvt only."
fi

if [ -n "${five_axis_line:-}" ]; then
  echo
  echo "$five_axis_line"
fi
echo
echo "peak memory, full length against a tenth of it:"
printf '%s\n' "${memory_lines[@]}"
echo
echo "machine data: $mdfa_text; the post-command job: bench/bench.mdfa"
echo "five-axis machine data: bench/bench.mdfa with a B head about Y, the pivot 4 above the tip,"
echo "and a C table about Z (shortest way within 0 to 360), five axes in one block"
echo "floor: cat of the input to /dev/null and head -c of the size of what the run wrote"
echo "(NC output and listing, or the converted file) into a file;"
echo "ratio: the run's median time over the floor's. Medians of $repeats runs."
