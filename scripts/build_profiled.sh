#!/usr/bin/env bash
# The build the benchmark measures: the programs optimised by a profile of vpo running the
# benchmark's jobs.
#
#   bash scripts/build_profiled.sh [BUILD_DIR]        (default build-profiled)
#
# Builds the programs and the job generator so that they record a profile as they run, runs vpo on
# the benchmark's jobs at 20,000 points (bench/jobs.sh: the three-axis binary CL file, its
# ISO 4343 and five-axis twins, the CL source and the post commands, each with the listing
# off and on), then builds the programs and the benchmark's tools again, optimised by that
# profile, into BUILD_DIR/bin. A training run that fails stops the script.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
dir=${1:-build-profiled}
jobs=$(nproc)
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
rm -rf "$dir/profile"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVNRX_PROFILE=generate >/dev/null
programs=(vpo kelg pathcvt tapcon dispchk vn2mcon)
cmake --build "$dir" -j "$jobs" --target "${programs[@]}" bench_gen_cl

work=$(mktemp -d "${TMPDIR:-/tmp}/vnrx-profile.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scratch"
(
  cd "$work"
  export LANG=C TZ=UTC VNRX_TMP_DIR="$work/scratch" VNRX_ROOT_DIR="$dir/bin" VNRX_APT_VOC="$repo/data/apt.voc"
  . "$repo/bench/jobs.sh"
  make_jobs "$dir/bin" "$repo" 20000
  for job in job.clf:bench.mdfa job.iso:bench.mdfa job5.clf:bench5.mdfa job.cls:bench.mdfa post.clf:bench.mdfa; do
    for listing in -L=NONE -L=job.lpt; do
      if ! "$dir/bin/vpo" -MDF="${job#*:}" -CLF="${job%%:*}" -O=job.ptp "$listing" > run.out 2>&1 ||
         ! grep -q "POSTPROCESSING FINISHED" run.out; then
        echo "build_profiled.sh: the training run of vpo on ${job%%:*} ($listing) failed:" >&2
        cat run.out >&2
        exit 1
      fi
    done
  done
)

cmake -S . -B "$dir" -DVNRX_PROFILE=use >/dev/null
cmake --build "$dir" -j "$jobs" --target "${programs[@]}" bench_gen_cl bench_cl_read bench_post bench_helpers
echo "build_profiled.sh: the profiled programs are in $dir/bin"
