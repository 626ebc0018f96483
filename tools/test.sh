#!/usr/bin/env bash
# Installs what is missing, runs the fuzz targets for a bounded time, then builds
# and runs every test twice: an optimised build, and a debug build with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"

jobs=$(nproc)
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_build() {
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE="$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 600
}

echo "== fuzz targets, bounded in time"
bash "$root/tools/fuzz.sh" "${VZ_FUZZ_SECONDS:-60}"
echo "== optimised build"
run_build "$root/build/release" Release
echo "== debug build with sanitizers"
run_build "$root/build/asan" Debug -DVZ_SANITIZE=ON
