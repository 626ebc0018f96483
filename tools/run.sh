#!/usr/bin/env bash
# Runs the program on a PDF file. Until the handheld shell runs here, a PDF is
# shown by the viewer host: the viewer core ticked to the final image of a page
# (its options: --page N --dpi D --view WxH --zoom P --fit page|width|height
# --rotate Q --password P --out FILE.png; see tools/viewer_host). With one of
# the probe's options (--outline, --streams, --pages, --fonts, --objects,
# --text, --image, --resources, --render) the engine's probe tool runs instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh" >&2
build="${VZ_BUILD_DIR:-$root/build/release}"
for arg in "$@"; do
  case "$arg" in
    --outline | --streams | --pages | --fonts | --objects | --text | --image | --resources | --render)
      exec "$build/tools/pdfprobe" "$@" ;;
  esac
done
exec "$build/tools/viewer_host" "$@"
