#!/usr/bin/env bash
# Starts the shell on a virtual handheld screen (Xvfb, 240 x 320) and writes a
# screenshot of it as PNG.
#   bash tools/shell_screenshot.sh OUT.png [FILE.pdf] [--build DIR]
# The shell must be built (bash tools/setup.sh); DIR defaults to build/release.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: shell_screenshot.sh OUT.png [FILE.pdf] [--build DIR]}
shift
pdf=""
build=$root/build/release
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    *) pdf=$1; shift ;;
  esac
done
program=$build/winelib/vizezo.exe.so
[ -f "$program" ] || { echo "shell_screenshot: $program is not built" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "shell_screenshot: Xvfb is not installed" >&2; exit 1; }
command -v import >/dev/null || { echo "shell_screenshot: import (imagemagick) is not installed" >&2; exit 1; }
case "$out" in /*) ;; *) out=$PWD/$out ;; esac

source "$root/tools/wine_prefix.sh"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 240x320x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
shell=""
cleanup() {
  [ -n "$shell" ] && kill "$shell" 2>/dev/null || true
  vz_wine_end
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=$display
vz_wine_prefix x11

args=()
if [ -n "$pdf" ]; then
  case "$pdf" in /*) ;; *) pdf=$PWD/$pdf ;; esac
  args+=("Z:${pdf//\//\\}")
fi
"$VZ_WINE" "$program" "${args[@]}" >/dev/null 2>&1 &
shell=$!
sleep "${VZ_SCREENSHOT_WAIT:-4}"
import -display "$display" -window root "$out"
echo "shell_screenshot: wrote $out"
