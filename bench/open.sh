#!/bin/sh
# Opens every corpus file and counts its pages with bench_open, then counts the
# pages of the same files with qpdf --show-npages (one process per file, as a
# viewer would open one file), and prints both totals.
# pdfprobe (when built beside bench_open) is timed the same way.
# Usage: bench/open.sh [path to bench_open] [corpus folder]
# (without a bench_open it is built in a temporary folder)
set -e
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench=$1
corpus=${2:-$here/../../shared/corpus}
corpus=$(cd "$corpus" && pwd)
if [ -z "$bench" ]; then
  cmake -S "$here/.." -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DVZ_TESTS=OFF >/dev/null
  cmake --build "$work/build" -j8 --target bench_open >/dev/null
  bench=$work/build/bench/bench_open
fi

"$bench" "$corpus"

"$bench" --list "$corpus" > "$work/files.tsv"
# The same with a process per file: pdfprobe beside bench_open, when there.
probe=$(dirname "$bench")/../tools/pdfprobe
if [ -x "$probe" ]; then
  start=$(date +%s.%N)
  while IFS="$(printf '\t')" read -r path password; do
    if [ -n "$password" ]; then
      "$probe" "$path" --password "$password" >/dev/null 2>&1 || true
    else
      "$probe" "$path" >/dev/null 2>&1 || true
    fi
  done < "$work/files.tsv"
  end=$(date +%s.%N)
  echo "$start $end" | awk '{ printf "pdfprobe total: %.1f ms (one process per file)\n", ($2 - $1) * 1000 }'
fi
if command -v qpdf >/dev/null 2>&1; then
  start=$(date +%s.%N)
  while IFS="$(printf '\t')" read -r path password; do
    if [ -n "$password" ]; then
      qpdf --password="$password" --show-npages "$path" >/dev/null 2>&1 || true
    else
      qpdf --show-npages "$path" >/dev/null 2>&1 || true
    fi
  done < "$work/files.tsv"
  end=$(date +%s.%N)
  echo "$start $end" | awk '{ printf "qpdf --show-npages total: %.1f ms (one process per file)\n", ($2 - $1) * 1000 }'
else
  echo "qpdf is not installed: no comparison"
fi
