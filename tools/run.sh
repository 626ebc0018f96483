#!/usr/bin/env bash
# Runs the program on a PDF file. Until the viewer shell exists, this is the engine's probe tool.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
cmake -S "$root" -B "$root/build/run" -DCMAKE_BUILD_TYPE=Release -DVZ_TESTS=OFF >/dev/null
cmake --build "$root/build/run" -j "$(nproc)" --target pdfprobe >/dev/null
exec "$root/build/run/tools/pdfprobe" "$@"
