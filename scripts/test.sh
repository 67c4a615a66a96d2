#!/usr/bin/env bash
# Builds the suite twice (plain, and with AddressSanitizer + UndefinedBehaviorSanitizer and
# the block builder's tracking checked against full passes) and runs every test in both
# builds; builds the profile-guided programs and compares what they write on the benchmark's
# jobs with what the plain build writes; then, where clang and its libFuzzer run time are
# installed, builds the fuzz targets (build-fuzz) and runs each of them for 30 seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
for kind in plain asan; do
  dir=build-$kind
  extra=()
  # The sanitizer build is also the check build of the block builder's tracking.
  [ "$kind" = asan ] && extra=(-DVNRX_SANITIZE=ON -DVNRX_CHECK_TRACKING=ON)
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}" >/dev/null
  cmake --build "$dir" -j "$jobs"
  echo "== tests ($kind build)"
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 120
done

# The build the benchmark measures is optimised by a profile of vpo (scripts/build_profiled.sh):
# on the benchmark's jobs its programs must write what the tested build writes, byte for byte.
echo "== profile-guided build: the benchmark's outputs against the plain build's"
bash scripts/build_profiled.sh build-profiled
outputs=$(mktemp -d "${TMPDIR:-/tmp}/vnrx-outputs.XXXXXX")
trap 'rm -rf "$outputs"' EXIT
bash bench/outputs.sh build-plain/bin "$outputs/plain" >/dev/null
bash bench/outputs.sh build-profiled/bin "$outputs/profiled" >/dev/null
for f in "$outputs"/plain/*; do
  cmp "$f" "$outputs/profiled/$(basename "$f")" ||
    { echo "test.sh: the profile-guided build writes $(basename "$f") otherwise" >&2; exit 1; }
done
# And every end-to-end case passes with its programs (the test tools from the plain build).
echo "== end-to-end cases with the profile-guided programs"
mkdir "$outputs/bin"
ln -s "$PWD"/build-plain/bin/* "$outputs/bin/"
for p in vpo kelg pathcvt tapcon dispchk vn2mcon; do ln -sf "$PWD/build-profiled/bin/$p" "$outputs/bin/$p"; done
find tests/e2e -name args -not -path '*/files/*' -not -path 'tests/e2e/fixtures/*' -printf '%h\n' | sort > "$outputs/cases"
failed=0
while read -r c <&3; do
  rc=0
  bash tests/e2e/run_case.sh "$PWD/$c" "$outputs/bin" < /dev/null > "$outputs/case.log" 2>&1 || rc=$?
  if [ "$rc" -ne 0 ] && [ "$rc" -ne 77 ]; then
    echo "test.sh: $c fails with the profile-guided programs:" >&2
    cat "$outputs/case.log" >&2
    failed=1
  fi
done 3< "$outputs/cases"
[ "$failed" -eq 0 ]

# A fuzz target needs clang's -fsanitize=fuzzer: without it the short run is skipped.
if command -v clang++ >/dev/null 2>&1 &&
   echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
   clang++ -fsanitize=fuzzer -x c++ - -o /dev/null >/dev/null 2>&1; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVNRX_FUZZ=ON >/dev/null
  cmake --build build-fuzz -j "$jobs"
  bash tests/fuzz/run.sh -t 30 -j 4 -b build-fuzz
else
  echo "== fuzz targets skipped: clang++ with its libFuzzer run time is not installed"
fi
