#!/bin/sh
# Runs bench_decode (in-process speeds of the Flate and DCT paths), then times
# the same decoding as whole processes, each beside a Debian tool in one run
# (bench/pair_time.py: A B A B ...): the whole-buffer and the row inflater
# beside zlib-flate -uncompress (from qpdf), the DCT row decoder beside djpeg.
# Prints each speed in decoded megabytes per second (10^6 bytes; medians) and
# the ratio of the speeds, ours / peer (above 1: faster than the peer): the
# median of the pair-by-pair ratios, so that it holds while a busy machine's
# speed drifts, with the lowest and highest pair beside it. Both sides are
# timed the same way: one process from start to exit, reading the file and
# throwing the output away (the peer writes to /dev/null; ours keeps it in
# memory, as the engine does).
# Usage: bench/decode.sh [path to bench_decode]  (without one it is built in a
# temporary folder). BENCH_RUNS sets the pairs per figure (11).
set -e
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
bench=$1
if [ -z "$bench" ]; then
  cmake -S "$here/.." -B "$data/build" -DCMAKE_BUILD_TYPE=Release -DVZ_TESTS=OFF >/dev/null
  cmake --build "$data/build" -j6 --target bench_decode >/dev/null
  bench=$data/build/bench/bench_decode
fi

"$bench" --write "$data" | tee "$data/report.txt"
flate_size=$(sed -n 's/^decoded sizes: flate \([0-9]*\), jpeg \([0-9]*\)$/\1/p' "$data/report.txt")
jpeg_size=$(sed -n 's/^decoded sizes: flate \([0-9]*\), jpeg \([0-9]*\)$/\2/p' "$data/report.txt")
records=$data/records.jsonl
runs=${BENCH_RUNS:-11}

# label, decoded bytes, our command, the peer's command
pair() {
  python3 "$here/pair_time.py" --runs "$runs" --record "$records" --label "$1" "$3" "$4" >/dev/null
  python3 - "$records" "$2" "$1" <<'PY'
import json, sys
row = [json.loads(line) for line in open(sys.argv[1])][-1]
size = float(sys.argv[2])
ours, peer = size / 1e6 / row["ours_s"], size / 1e6 / row["peer_s"]
# The pairs' time ratios, ours / peer, turned into speed ratios.
speeds = sorted(1 / r for r in row["ratios"])
print("%-44s %8.1f MB/s  peer %8.1f MB/s  speed ratio %.2f (pairs %.2f to %.2f)" % (
    sys.argv[3], ours, peer, 1 / row["ratio"], speeds[0], speeds[-1]))
PY
}

echo
echo "whole processes, each beside its peer"
if command -v zlib-flate >/dev/null 2>&1; then
  pair "Flate whole buffer / zlib-flate -uncompress" "$flate_size" \
    "$bench --inflate $data/flate.bin" "zlib-flate -uncompress < $data/flate.bin"
  pair "Flate rows / zlib-flate -uncompress" "$flate_size" \
    "$bench --inflate-rows $data/flate.bin 4096 4096" "zlib-flate -uncompress < $data/flate.bin"
else
  echo "zlib-flate not installed (qpdf)"
fi
if command -v djpeg >/dev/null 2>&1; then
  for kind in baseline progressive; do
    pair "DCT rows ($kind) / djpeg -pnm" "$jpeg_size" \
      "$bench --dct-rows $data/$kind.jpg" "djpeg -pnm $data/$kind.jpg"
  done
else
  echo "djpeg not installed (libjpeg-turbo-progs)"
fi
