#!/usr/bin/env bash
# Runs the pdfprobe of two builds on every corpus file (with the manifest's
# passwords) and fails unless their output and exit status are the same: the
# engine must read every file alike on every processor it is built for.
#
#   tools/compare_builds.sh [BUILD_A [BUILD_B]]   default build/release, build/armel
#   VZ_CORPUS_DIR=...                              default: the one BUILD_A's tests read
#
# Each build's programs run through its own "run" launcher, which puts a cross
# build's emulator in front.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
a=${1:-$root/build/release}
b=${2:-$root/build/armel}
corpus=${VZ_CORPUS_DIR:-$(sed -n 's/^VZ_CORPUS_DIR:PATH=//p' "$a/CMakeCache.txt" 2>/dev/null)}
corpus=${corpus:-$root/../shared/corpus}
options=(--streams --pages --outline)

for build in "$a" "$b"; do
  if [ ! -x "$build/run" ] || [ ! -x "$build/tools/pdfprobe" ]; then
    echo "compare: $build has no built pdfprobe" >&2
    exit 1
  fi
done
if [ ! -f "$corpus/manifest.tsv" ]; then
  echo "compare: no corpus manifest in $corpus" >&2
  exit 1
fi

out=$(mktemp -d /tmp/vz-compare-XXXXXX)
trap 'rm -rf "$out"' EXIT

# One line per file: index, path, user password.
tail -n +2 "$corpus/manifest.tsv" | awk -F'\t' '{ printf "%d\t%s\t%s\n", NR, $1, $4 }' >"$out/files"

probe() {  # tag build index path password
  local tag=$1 build=$2 index=$3 path=$4 password=$5
  local args=("$corpus/$path" "${options[@]}")
  [ -n "$password" ] && args+=(--password "$password")
  local status=0
  "$build/run" "$build/tools/pdfprobe" "${args[@]}" >"$out/$tag.$index" 2>/dev/null || status=$?
  echo "exit $status" >>"$out/$tag.$index"
}
export -f probe
export corpus out
export options_text="${options[*]}"

jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
for tag in a b; do
  build=$a
  [ "$tag" = b ] && build=$b
  while IFS=$'\t' read -r index path password; do
    printf '%s\0%s\0%s\0%s\0%s\0' "$tag" "$build" "$index" "$path" "$password"
  done <"$out/files" |
    xargs -0 -n 5 -P "$jobs" bash -c 'options=($options_text); probe "$@"' probe
done

differ=0
count=0
while IFS=$'\t' read -r index path password; do
  count=$((count + 1))
  if ! cmp -s "$out/a.$index" "$out/b.$index"; then
    differ=$((differ + 1))
    echo "compare: $path differs (< $a, > $b):" >&2
    diff "$out/a.$index" "$out/b.$index" | head -n 6 >&2 || true
  fi
done <"$out/files"

if [ "$differ" -ne 0 ]; then
  echo "compare: $differ of $count corpus files differ" >&2
  exit 1
fi
lines=$(cat "$out"/a.* | wc -l)
echo "compare: pdfprobe ${options[*]} gives the same output in $(basename "$a") and $(basename "$b") on all $count corpus files ($lines lines)"
