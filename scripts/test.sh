#!/usr/bin/env bash
# Builds the suite twice (plain, and with AddressSanitizer + UndefinedBehaviorSanitizer and
# the block builder's tracking checked against full passes) and runs every test in both
# builds.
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
