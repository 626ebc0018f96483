#!/usr/bin/env bash
# Runs the program on a PDF file. Until the viewer shell exists, this is the engine's probe tool.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh" >&2
exec "${VZ_BUILD_DIR:-$root/build/release}/tools/pdfprobe" "$@"
