#!/usr/bin/env bash
# The build the benchmark measures: the programs optimised by a profile of vpo running the
# benchmark's jobs.
#
#   bash scripts/build_profiled.sh [BUILD_DIR]        (default build-profiled in the repository)
#
# Builds the programs and the job generator so that they record a profile as they run,
# generates the benchmark's jobs at 20,000 points (bench/jobs.sh: the three-axis binary CL
# file, its ISO 4343 and five-axis twins, the CL source and the post commands), drops what
# the generator recorded, runs vpo on each job with the listing off and on, then builds the
# programs and the benchmark's tools again, optimised by that profile, into BUILD_DIR/bin.
# A training run that fails, or a training that recorded nothing, stops the script. Needs
# GCC.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$repo/build-profiled}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
cd "$repo"
jobs=$(nproc)
profile=$dir/profile
rm -rf "$profile"
programs=(vpo kelg pathcvt tapcon dispchk vn2mcon)
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVNRX_PROFILE=generate -DVNRX_PROFILE_DIR="$profile" >/dev/null
cmake --build "$dir" -j "$jobs" --target "${programs[@]}" bench_gen_cl

work=$(mktemp -d "${TMPDIR:-/tmp}/vnrx-profile.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scratch"
(
  cd "$work"
  export LANG=C TZ=UTC VNRX_TMP_DIR="$work/scratch" VNRX_ROOT_DIR="$dir/bin" VNRX_APT_VOC="$repo/data/apt.voc"
  . "$repo/bench/jobs.sh"
  make_jobs "$dir/bin" "$repo" 20000
  # The profile is vpo's alone: the generator's runs go through the same libraries.
  rm -rf "$profile"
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
if [ -z "$(find "$profile" -name '*.gcda' -print -quit 2>/dev/null)" ]; then
  echo "build_profiled.sh: the training recorded no profile in $profile" >&2
  exit 1
fi

cmake -S . -B "$dir" -DVNRX_PROFILE=use -DVNRX_PROFILE_DIR="$profile" >/dev/null
cmake --build "$dir" -j "$jobs" --target "${programs[@]}" bench_gen_cl bench_cl_read bench_post bench_helpers
echo "build_profiled.sh: the profiled programs are in $dir/bin"
