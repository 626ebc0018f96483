#!/bin/sh
# Runs bench_decode and, on the same data, zlib-flate (from qpdf) and djpeg, and
# prints every speed in decoded megabytes per second (best of three runs).
# Usage: bench/decode.sh [path to bench_decode]  (without one it is built in a
# temporary folder)
set -e
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
bench=$1
if [ -z "$bench" ]; then
  cmake -S "$here/.." -B "$data/build" -DCMAKE_BUILD_TYPE=Release -DVZ_TESTS=OFF >/dev/null
  cmake --build "$data/build" -j8 --target bench_decode >/dev/null
  bench=$data/build/bench/bench_decode
fi

"$bench" --write "$data" | tee "$data/report.txt"
flate_size=$(sed -n 's/^decoded sizes: flate \([0-9]*\), jpeg \([0-9]*\)$/\1/p' "$data/report.txt")
jpeg_size=$(sed -n 's/^decoded sizes: flate \([0-9]*\), jpeg \([0-9]*\)$/\2/p' "$data/report.txt")

# Best of three wall-clock times of a command, in seconds.
best_time() {
  best=
  for i in 1 2 3; do
    start=$(date +%s.%N)
    sh -c "$1" >/dev/null
    end=$(date +%s.%N)
    best=$(echo "$start $end $best" | awk '{ t = $2 - $1; if ($3 == "" || t < $3) print t; else print $3 }')
  done
  echo "$best"
}

speed() {
  echo "$1 $2" | awk '{ printf "%8.1f MB/s  (%.3f s)", $1 / 1e6 / $2, $2 }'
}

if command -v zlib-flate >/dev/null 2>&1; then
  t=$(best_time "zlib-flate -uncompress < '$data/flate.bin'")
  printf '%-34s %s\n' "zlib-flate -uncompress" "$(speed "$flate_size" "$t")"
else
  echo "zlib-flate not installed (qpdf)"
fi
if command -v djpeg >/dev/null 2>&1; then
  for kind in baseline progressive; do
    t=$(best_time "djpeg -pnm '$data/$kind.jpg'")
    printf '%-34s %s\n' "djpeg -pnm ($kind)" "$(speed "$jpeg_size" "$t")"
  done
else
  echo "djpeg not installed (libjpeg-turbo-progs)"
fi
