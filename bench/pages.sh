#!/bin/sh
# Renders the first page of every corpus file the engine opens at 96 DPI:
# in process (bench_pages), then as one process per page with pdfprobe
# --render beside pdftoppm -r 96 and mutool draw -r 96 on the same pages, in
# the same run, each writing a PNG file. Prints pages per second of each and
# the ratio of the speeds. A page that takes a tool longer than 20 seconds is
# cut there (and counted as 20 seconds): a Type 3 glyph of the corpus draws
# itself without end.
# Usage: bench/pages.sh [build folder] [DPI]
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/release}
dpi=${2:-96}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/bench_pages" --dpi "$dpi"
"$build/bench/bench_pages" --list > "$work/files"
count=$(wc -l < "$work/files")
limit=20
for tool in pdfprobe pdftoppm mutool; do
  cut=0
  start=$(date +%s.%N)
  while IFS="$(printf '\t')" read -r path password; do
    case $tool in
      pdfprobe)
        if [ -n "$password" ]; then set -- --password "$password"; else set --; fi
        timeout $limit "$build/tools/pdfprobe" "$path" --render 0 --dpi "$dpi" --out "$work/page.png" "$@" ;;
      pdftoppm)
        if [ -n "$password" ]; then set -- -upw "$password"; else set --; fi
        timeout $limit pdftoppm -r "$dpi" -f 1 -l 1 -png "$@" "$path" "$work/page" ;;
      mutool)
        if [ -n "$password" ]; then set -- -p "$password"; else set --; fi
        timeout $limit mutool draw -q -r "$dpi" "$@" -o "$work/page.png" "$path" 1 ;;
    esac >/dev/null 2>&1 || { [ $? -eq 124 ] && cut=$((cut + 1)); true; }
  done < "$work/files"
  end=$(date +%s.%N)
  echo "$tool $start $end $count $cut" >> "$work/times"
done
awk '{ s[$1] = $3 - $2; n = $4; cut[$1] = $5 }
     END {
       printf "first pages at %s DPI, one process per page (%d pages):\n", dpi, n
       split("pdfprobe pdftoppm mutool", order, " ")
       for (i = 1; i <= 3; ++i)
         printf "  %-9s %6.1f pages/s (%d cut at the limit)\n", order[i], n / s[order[i]], cut[order[i]]
       printf "  pdfprobe speed / pdftoppm %.2f, / mutool %.2f\n", s["pdftoppm"] / s["pdfprobe"], s["mutool"] / s["pdfprobe"]
     }' dpi="$dpi" "$work/times"
