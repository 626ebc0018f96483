#!/bin/sh
# Lists the fonts of every corpus file with pdfprobe --fonts (which loads each
# font: glyphs, widths and Unicode of every code) and with pdffonts, one process
# per file, and prints both totals.
# Usage: bench/fonts.sh [path to pdfprobe] [corpus folder]
set -e
here=$(cd "$(dirname "$0")" && pwd)
probe=${1:-$here/../build/release/tools/pdfprobe}
corpus=${2:-$here/../../shared/corpus}
corpus=$(cd "$corpus" && pwd)
files=$(mktemp)
trap 'rm -f "$files"' EXIT
# path and user password of each file from the manifest.
tail -n +2 "$corpus/manifest.tsv" | awk -F '\t' '$3 != "aes-256" { print $1 "\t" $4 }' > "$files"
for tool in probe pdffonts; do
  start=$(date +%s.%N)
  while IFS="$(printf '\t')" read -r path password; do
    if [ "$tool" = probe ]; then
      if [ -n "$password" ]; then set -- --password "$password"; else set --; fi
      "$probe" "$corpus/$path" --fonts "$@" >/dev/null 2>&1 || true
    else
      if [ -n "$password" ]; then set -- -upw "$password"; else set --; fi
      pdffonts "$@" "$corpus/$path" >/dev/null 2>&1 || true
    fi
  done < "$files"
  end=$(date +%s.%N)
  echo "$tool $start $end" | awk '{ printf "%s total: %.1f ms (one process per file)\n", $1 == "probe" ? "pdfprobe --fonts" : "pdffonts", ($3 - $2) * 1000 }'
done
