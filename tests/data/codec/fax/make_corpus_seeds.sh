#!/bin/sh
# Writes fuzz seeds for fuzz_fax from the CCITT images of two corpus files:
# the target's 5-byte header (mode, Columns, Rows) and then the encoded data,
# cut to its first 4096 bytes to keep the seeds small.
# Usage: make_corpus_seeds.sh [corpus folder]
set -e
here=$(cd "$(dirname "$0")" && pwd)
corpus=${1:-$here/../../../../../shared/corpus}
seed() {  # file object mode columns rows name
  printf "$(printf '\\%03o\\%03o\\%03o\\%03o\\%03o' "$3" $(($4 >> 8)) $(($4 & 255)) $(($5 >> 8)) $(($5 & 255)))" \
    > "$here/seeds/$6"
  qpdf --show-object="$2" --raw-stream-data "$corpus/$1" | head -c 4096 >> "$here/seeds/$6"
}
# K 0 with EndOfLine: mode 1 | 4.
seed pikepdf/ccitt-endofline-true.pdf 3 5 2416 0 corpus_k0_eol.bin
# K -1 (Group 4): mode 0.
seed pypdf-sample-files/imagemagick-CCITTFaxDecode.pdf 8 0 16 16 corpus_g4_small.bin
