#!/usr/bin/env bash
# Builds every tests/**/fuzz_*.cpp as a libFuzzer program (clang with
# AddressSanitizer and UndefinedBehaviorSanitizer, linked against the engine
# library built the same way) and runs each for its share of a bounded time,
# starting from the seed folders its source names on a line
#   // fuzz-seeds: <folder relative to the repository> ...
#
#   tools/fuzz.sh [seconds]           fuzzing time shared by all targets (default 60)
#   FUZZ_TARGETS="fuzz_fax" tools/fuzz.sh 30
#   FUZZ_BUILD_DIR=...                build folder (default <repo>/build/fuzz)
#
# New inputs the fuzzer keeps go to <build>/corpus/<target>, never into the
# seed folders; crashing inputs to <build>/artifacts. Exits non-zero when a
# target fails to build or finds a fault.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
total=${1:-60}
build=${FUZZ_BUILD_DIR:-$root/build/fuzz}
jobs=$(nproc)

mapfile -t sources < <(find "$root/tests" -name 'fuzz_*.cpp' | sort)
if [ -n "${FUZZ_TARGETS:-}" ]; then
  wanted=()
  for s in "${sources[@]}"; do
    name=$(basename "$s" .cpp)
    for t in $FUZZ_TARGETS; do [ "$t" = "$name" ] && wanted+=("$s"); done
  done
  sources=("${wanted[@]}")
fi
if [ ${#sources[@]} -eq 0 ]; then
  echo "fuzz: no fuzz targets"
  exit 0
fi

echo "== building the engine for fuzzing in $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVZ_SANITIZE=ON -DVZ_WERROR=OFF -DVZ_TESTS=OFF \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link" -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" \
  >/dev/null
cmake --build "$build" --target engine -j "$jobs" >/dev/null

libs=(-lz -ljpeg)
libs+=($(pkg-config --libs freetype2 2>/dev/null || echo -lfreetype))
# Font headers include FreeType's.
cflags=($(pkg-config --cflags freetype2 2>/dev/null || echo -I/usr/include/freetype2))
if pkg-config --exists libagg 2>/dev/null; then libs+=($(pkg-config --libs libagg)); fi

per=$(( total / ${#sources[@]} ))
[ "$per" -lt 1 ] && per=1
mkdir -p "$build/bin" "$build/corpus" "$build/artifacts"
status=0
for src in "${sources[@]}"; do
  name=$(basename "$src" .cpp)
  echo "== $name: build"
  if ! clang++ -std=c++17 -g -O1 -fno-rtti -fsanitize=fuzzer,address,undefined \
      -fno-sanitize=vptr -fno-sanitize-recover=all -fno-omit-frame-pointer -I"$root" "${cflags[@]}" "$src" \
      "$build/engine/libengine.a" "${libs[@]}" -o "$build/bin/$name"; then
    status=1
    continue
  fi
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  while read -r dir; do
    [ -n "$dir" ] && [ -d "$root/$dir" ] && seeds+=("$root/$dir")
  done < <(sed -n 's|^// fuzz-seeds:||p' "$src" | tr ' ' '\n')
  echo "== $name: ${per}s on ${seeds[*]:-no seeds}"
  log="$build/$name.log"
  set +e
  "$build/bin/$name" -max_total_time="$per" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-" \
    "$corpus" "${seeds[@]}" >"$log" 2>&1
  rc=$?
  set -e
  grep -v -E '^(#[0-9]+[[:space:]]+(NEW|REDUCE|pulse)|"|###### )' "$log" | tail -n 40
  if [ "$rc" -ne 0 ]; then
    echo "== $name: FAILED (input in $build/artifacts, log $log)"
    status=1
  fi
done
exit $status
