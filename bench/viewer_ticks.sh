#!/usr/bin/env bash
# The viewer core's time slices over the corpus: each file's first page shown
# at 96 DPI in a 480 x 640 view with a real clock, ticked with ViewerTick(70)
# to the final image. Prints, per page, the longest single tick (goal: never
# above 80 ms here), the time to the first presented image and to the final
# one, and the peak memory held through the host's allocator (goal: below
# 64 MB), then the worst of each.
#   bash bench/viewer_ticks.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
host="$build/tools/viewer_host"
corpus=${VZ_CORPUS_DIR:-$root/../shared/corpus}
[ -x "$host" ] || { echo "build $host first" >&2; exit 1; }

printf '%-64s %9s %9s %9s %9s\n' file longest first final peak-MB
tail -n +2 "$corpus/manifest.tsv" | while IFS=$'\t' read -r path pages encrypted user _rest; do
  [ "$pages" = "0" ] && continue
  args=("$corpus/$path" --dpi 96 --view 480x640 --clock real --quiet --max-ticks 20000)
  [ -n "$user" ] && args+=(--password "$user")
  line=$(timeout 120 "$host" "${args[@]}" 2>/dev/null | grep '^summary' || true)
  [ -z "$line" ] && { printf '%-64s %s\n' "$path" "(no image)"; continue; }
  set -- $line
  # summary ticks N presents N longest-tick MS first-present MS final MS peak-bytes N
  printf '%-64s %9s %9s %9s %9.1f\n' "$path" "$7" "$9" "${11}" "$(echo "${13} / 1048576" | bc -l)"
done | tee /tmp/viewer_ticks.$$ 
awk 'NF == 5 && $2 != "longest" {
       if ($2 > l) { l = $2; lf = $1 } if ($4 > f) { f = $4; ff = $1 } if ($5 > m) { m = $5; mf = $1 } n++ }
     END { printf "pages %d; longest tick %.1f ms (%s); slowest final image %.1f ms (%s); peak %.1f MB (%s)\n",
           n, l, lf, f, ff, m, mf }' /tmp/viewer_ticks.$$
rm -f /tmp/viewer_ticks.$$
