#!/usr/bin/env bash
# Installs what is missing and builds (tools/setup.sh), runs the fuzz targets for a
# bounded time, then runs every test three times: in the optimised build, in a
# debug build with AddressSanitizer and UndefinedBehaviorSanitizer, and in a
# cross build for 32-bit soft-float ARM (armel) under user-mode QEMU, whose
# pdfprobe must then read the corpus exactly as the optimised build's does.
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

# Emulated programs run about ten times slower, and floating-point work far
# slower still on a processor without an FPU: the armel run leaves out the corpus
# sweeps that compare pdfprobe with qpdf, since the comparison of the two builds'
# pdfprobe output below covers them, and the rasteriser's million-point stress
# test (over three minutes there).
armel_skip='^(PdfProbeTest\.(DecodedStreamsMatchQpdf|OutlinesMatchQpdf)|AggDriverTest\.PathsOfMillionsOfPointsAreDrawn)$'
echo "== tests, armel cross build under QEMU"
cmake -S "$root" -B "$root/build/armel" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/armel-toolchain.cmake" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/armel" -j "$jobs"
ctest --test-dir "$root/build/armel" -j "$jobs" --output-on-failure --timeout 600 -E "$armel_skip"
bash "$root/tools/compare_builds.sh" "$root/build/release" "$root/build/armel"
