#!/usr/bin/env bash
# Installs what is missing and builds (tools/setup.sh), runs the fuzz targets for a
# bounded time, then runs every test twice: in the optimised build, and in a debug
# build with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

bash "$root/tools/setup.sh"

echo "== fuzz targets, bounded in time"
bash "$root/tools/fuzz.sh" "${VZ_FUZZ_SECONDS:-60}"

echo "== tests, optimised build"
ctest --test-dir "$root/build/release" -j "$jobs" --output-on-failure --timeout 600

echo "== tests, debug build with sanitizers"
cmake -S "$root" -B "$root/build/asan" -DCMAKE_BUILD_TYPE=Debug -DVZ_SANITIZE=ON >/dev/null
cmake --build "$root/build/asan" -j "$jobs"
ctest --test-dir "$root/build/asan" -j "$jobs" --output-on-failure --timeout 600
