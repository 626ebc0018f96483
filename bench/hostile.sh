#!/bin/sh
# Times pdfprobe on the large hostile files of make_hostile.py (page trees of
# 40,000 and 100,000 pages, 20,000 outline items, Flate-over-Flate streams and
# many streams just under the per-stream decoding bound), one process per run
# as a viewer opens one file, and prints each figure beside its goal (CPU time
# too, which a busy machine disturbs less than the elapsed time).
# Usage: bench/hostile.sh [path to pdfprobe]   (default: build/release/tools/pdfprobe)
set -e
here=$(cd "$(dirname "$0")" && pwd)
probe=${1:-$here/../build/release/tools/pdfprobe}
if [ ! -x "$probe" ]; then
  echo "no pdfprobe at $probe: build first (bash tools/setup.sh)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/make_hostile.py" "$work"

run() {  # name goal-seconds file options...
  name=$1 goal=$2 file=$3
  shift 3
  /usr/bin/time -f "%e %U %S" -o "$work/time.txt" "$probe" "$work/$file" "$@" > "$work/out.txt"
  pages=$(sed -n 's/^pages //p' "$work/out.txt")
  awk -v n="$name" -v p="$pages" -v g="$goal" '{ cpu = $2 + $3;
    printf "%-50s %6.2f s elapsed, %6.2f s CPU  (goal under %s s; %s pages)%s\n", n, $1, cpu, g, p,
      $1 < g ? "" : "  MISSED" }' "$work/time.txt"
}

run "open + --pages, 40,000-page flat tree" 0.5 pages-40000.pdf --pages
run "open + --pages, one node of 100,000 kids" 1 kids-100000.pdf --pages
run "open + --outline, 20,000 items into 20,000 pages" 1 outline-20000.pdf --outline
run "--streams, 50 streams of Flate over Flate" 2 flate-over-flate.pdf --streams
run "--streams, 64 streams of 64 MiB" 1 streams-64x64mib.pdf --streams
