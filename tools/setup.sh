#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only those missing),
# then configures and builds. Safe to run again: quiet when everything is present.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  googletest libgtest-dev
  zlib1g-dev libjpeg62-turbo-dev libfreetype-dev libagg-dev libpng-dev
  qpdf poppler-utils mupdf-tools libtiff-tools libjpeg-turbo-progs ghostscript
  clang libclang-rt-14-dev
  python3-fonttools python3-reportlab aglfn fonts-liberation2 fonts-dejavu-core
  poppler-data unicode-data  # the CMap packs and the Japan1 vertical table
  mupdf-tools time  # the peers and the timer of bench/scale.sh
  python3-numpy python3-pil  # the page image comparison
  wine64 wine64-tools libwine-dev fonts-wine fonts-wqy-microhei xvfb imagemagick
  g++-arm-linux-gnueabi qemu-user valgrind
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The armel libraries for the cross build (kept in build/, fetched once).
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/armel_deps.sh"

# Configure and build the optimised tree (programs, tools and tests).
build=${VZ_BUILD_DIR:-$root/build/release}
[ -f "$build/CMakeCache.txt" ] || echo "setup: first build in $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
# The build's progress is shown only when it fails, so that a run with everything
# present and built says nothing.
if ! log=$(cmake --build "$build" -j "$(nproc)" 2>&1); then
  printf '%s\n' "$log" >&2
  echo "setup: the build in $build failed" >&2
  exit 1
fi
