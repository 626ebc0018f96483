#!/bin/sh
# Large files beside the Debian tools: makes them with make_large_files.py in a
# temporary folder, then times pdfprobe against a peer doing the same work,
# each pair in one run (bench/pair_time.py: A B A B ..., whole processes):
#   open + page count   pdfprobe FILE          beside qpdf --show-npages, pdfinfo, mutool info FILE 1
#   every page's boxes  pdfprobe FILE --pages  beside pdfinfo -f 1 -l N, qpdf --show-pages, mutool pages
#   every stream        pdfprobe FILE --streams (each decoded and hashed) beside qpdf
#                       and mutool writing the file with every stream decoded, then md5sum
# and prints each ratio (ours / peer; below 1 is faster) with both peak
# memories, then the growth exponent of our time from 1,000 to 100,000 pages.
# Usage: bench/scale.sh [build folder]   (default build/release; it needs
# tools/pdfprobe built there). BENCH_RUNS and BENCH_TIMEOUT set the runs per
# pair (5) and the bound per run in seconds (30).
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/release}
probe=$(cd "$build" && pwd)/tools/pdfprobe
[ -x "$probe" ] || { echo "scale.sh: no $probe (build first)" >&2; exit 1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
records=$data/records.jsonl

echo "making the files in $data"
python3 "$here/make_large_files.py" "$data"

pair() {  # label, ours, peer
  python3 "$here/pair_time.py" --record "$records" --label "$1" "$2" "$3"
}

echo
echo "open and count pages"
for name in flat-1000 flat-10000 flat-100000 balanced-1000 balanced-10000 balanced-100000 \
            xref-1m objstm-50k rebuild-10mb flate-200mb; do
  f=$data/$name.pdf
  pair "open $name / qpdf --show-npages" "$probe $f" "qpdf --show-npages $f"
  pair "open $name / pdfinfo" "$probe $f" "pdfinfo $f"
  pair "open $name / mutool info" "$probe $f" "mutool info $f 1"
done

echo
echo "every page's boxes"
for name in flat-1000 flat-10000 flat-100000 balanced-1000 balanced-10000 balanced-100000 \
            objstm-50k rebuild-10mb; do
  f=$data/$name.pdf
  pair "--pages $name / pdfinfo -f 1 -l N" "$probe $f --pages" "pdfinfo -f 1 -l 1000000 $f"
  pair "--pages $name / qpdf --show-pages" "$probe $f --pages" "qpdf --show-pages $f"
  pair "--pages $name / mutool pages" "$probe $f --pages" "mutool pages $f"
done

echo
echo "every stream decoded"
f=$data/flate-200mb.pdf
# The peers write every stream decoded, then the written file is hashed, as
# pdfprobe hashes each decoded stream.
out=$data/decoded.pdf
pair "--streams flate-200mb / qpdf + md5sum" "$probe $f --streams" \
  "sh -c 'qpdf --stream-data=uncompress $f $out && md5sum $out'"
pair "--streams flate-200mb / mutool clean -d + md5sum" "$probe $f --streams" \
  "sh -c 'mutool clean -d $f $out && md5sum $out'"

echo
python3 - "$records" <<'PY'
import json, math, sys
ours = {}
for line in open(sys.argv[1]):
    row = json.loads(line)
    # One figure of ours per case: the median of its first pairing.
    ours.setdefault(row["label"].split(" / ")[0], row["ours_s"])
print("growth of our time with the page count (exponent; 1 is linear)")
for case in ("open", "--pages"):
    for tree in ("flat", "balanced"):
        t = [ours.get("%s %s-%d" % (case, tree, n)) for n in (1000, 10000, 100000)]
        if None in t:
            continue
        whole = math.log(t[2] / t[0]) / math.log(100)
        upper = math.log(t[2] / t[1]) / math.log(10)
        print("  %-8s %-9s 1,000 to 100,000: %.2f   10,000 to 100,000: %.2f" % (case, tree, whole, upper))
PY
