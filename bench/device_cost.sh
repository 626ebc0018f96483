#!/usr/bin/env bash
# The instructions each corpus file's first page costs on the handheld's kind of
# processor: bench_device_cost (open, first page, ViewerTick(70) slices) runs as
# the armel build under qemu-arm (ARM926) and as the native x86-64 build under
# qemu-x86_64, both with our instruction counter plugin, and natively under
# valgrind for its own x86 instruction count of the whole run.
#
#   bash bench/device_cost.sh [NATIVE_BUILD [ARMEL_BUILD]]   default build/release, build/armel
#
# A 400 MHz handheld runs roughly 28 million simple instructions in a 70 ms slice.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
native=${1:-$root/build/release}
armel=${2:-$root/build/armel}
corpus=${VZ_CORPUS_DIR:-$(sed -n 's/^VZ_CORPUS_DIR:PATH=//p' "$native/CMakeCache.txt" 2>/dev/null)}
corpus=${corpus:-$root/../shared/corpus}
plugin=$native/bench/libqemu_instruction_counter.so
program=bench/bench_device_cost

for f in "$plugin" "$native/$program" "$armel/$program"; do
  [ -f "$f" ] || { echo "device_cost: $f is not built" >&2; exit 1; }
done
work=$(mktemp -d /tmp/vz-device-cost-XXXXXX)
trap 'rm -rf "$work"' EXIT

qemu-arm -L /usr/arm-linux-gnueabi -cpu arm926 -plugin "$plugin,out=$work/arm.marks" \
  "$armel/$program" "$corpus" >"$work/arm.files"
qemu-x86_64 -plugin "$plugin,out=$work/x86.marks" "$native/$program" "$corpus" >"$work/x86.files"
if ! cmp -s "$work/arm.files" "$work/x86.files"; then
  echo "device_cost: the two builds did different work:" >&2
  diff "$work/arm.files" "$work/x86.files" | head >&2
  exit 1
fi
valgrind_total=
if command -v valgrind >/dev/null; then
  valgrind_total=$(valgrind --tool=cachegrind --cache-sim=no --cachegrind-out-file=/dev/null \
    "$native/$program" "$corpus" 2>&1 >/dev/null | sed -n 's/.*I *refs: *//p' | tr -d ',')
fi

# Per phase: count, sum, maximum and the file of the maximum. The phase numbers
# are bench_device_cost's marks: 0 between files, 1 open, 2 first page, 3 slice.
summarise() {  # marks files
  awk -v files="$2" '
    BEGIN { while ((getline line < files) > 0) { split(line, f, " "); name[++n] = f[2] } }
    $1 == "mark" && $2 == 0 { file++; next }
    $1 == "mark" {
      p = $2; v = $3; count[p]++; sum[p] += v
      if (v > max[p]) { max[p] = v; at[p] = name[file] }
      work[file] += v
      next
    }
    $1 == "total" { total = $2 }
    END {
      for (i = 1; i <= n; i++) { pages += 1; all += work[i]; if (work[i] > maxPage) { maxPage = work[i]; atPage = name[i] } }
      for (p = 1; p <= 3; p++) printf "%d %d %.0f %.0f %s\n", p, count[p], sum[p], max[p], at[p]
      printf "4 %d %.0f %.0f %s\n", pages, all, maxPage, atPage
      printf "5 1 %.0f %.0f -\n", total, total
    }' "$1"
}
summarise "$work/arm.marks" "$work/arm.files" >"$work/arm.sum"
summarise "$work/x86.marks" "$work/x86.files" >"$work/x86.sum"

files=$(wc -l <"$work/arm.files")
opened=$(awk '$4 == 0' "$work/arm.files" | wc -l)
echo "corpus first pages: $files files, $opened opened; instructions executed (k = thousand)"
join "$work/arm.sum" "$work/x86.sum" | awk -v slice=28000000 '
  function m(x) { return sprintf("%10.1f k", x / 1e3) }
  BEGIN {
    label[1] = "open (ViewerOpenDocument)"; label[2] = "first page (ViewerGotoPage)"
    label[3] = "ViewerTick(70) slice"; label[4] = "whole first page, per file"; label[5] = "whole run"
    printf "%-28s %6s  %12s %12s %12s %12s %6s %7s\n", "", "count", "armel mean", "armel max",
      "x86 mean", "x86 max", "ratio", "slices"
  }
  {
    # $1 phase, $2-$5 armel count sum max file, $6-$9 x86 count sum max file
    meanArm = $2 ? $3 / $2 : 0; meanX86 = $6 ? $7 / $6 : 0
    printf "%-28s %6d  %s %s %s %s %6.2f %7.2f\n", label[$1], $2, m(meanArm), m($4), m(meanX86),
      m($8), $7 ? $3 / $7 : 0, $4 / slice
    if ($1 <= 4 && $5 != "") worst[$1] = $5
  }
  END {
    for (p = 1; p <= 4; p++) if (p in worst) printf "  armel max of %s: %s\n", label[p], worst[p]
  }'
echo "ratio: armel instructions / x86-64 instructions; slices: the armel maximum in 70 ms slices of a 400 MHz handheld (28 M)"
if [ -n "$valgrind_total" ]; then
  x86_total=$(awk '$1 == 5 { print $3 }' "$work/x86.sum")
  awk -v v="$valgrind_total" -v q="$x86_total" \
    'BEGIN { printf "x86-64 whole run: valgrind %.2f M, qemu-x86_64 plugin %.2f M\n", v / 1e6, q / 1e6 }'
fi
