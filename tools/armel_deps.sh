#!/usr/bin/env bash
# Fetches the armel (32-bit ARM, soft-float) builds of the libraries the engine
# links and unpacks them into one folder, for the cross build that
# cmake/armel-toolchain.cmake describes:
#
#   tools/armel_deps.sh [folder]      default <repo>/build/armel-deps
#
# The packages come from the machine's own Debian sources through a private apt
# state in the folder, so the host's package set and its architectures stay as
# they are (armel -dev packages beside the host's own would conflict). Only the
# static libraries and headers are used. Quiet and quick once the folder holds
# the packages listed below; a changed list fetches again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deps=${1:-$root/build/armel-deps}

packages=(
  zlib1g-dev libjpeg62-turbo-dev
  libfreetype-dev libpng-dev libbrotli-dev
  libagg-dev
  libc6  # only its gconv modules: the cross compiler's C library has none for iconv
)

stamp="$deps/unpacked.list"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "${packages[*]}" ] && [ -d "$deps/root/usr" ]; then
  exit 0
fi

echo "setup: fetching armel libraries into $deps"
apt_state="$deps/apt"
mkdir -p "$apt_state/lists/partial" "$apt_state/cache/archives/partial" "$deps/debs"
touch "$apt_state/status"
apt_options=(
  -qq
  -o "Dir::State::Lists=$apt_state/lists"
  -o "Dir::State::Status=$apt_state/status"
  -o "Dir::Cache=$apt_state/cache"
  -o "APT::Architecture=armel"
  -o "APT::Architectures::=armel"
  -o "Debug::NoLocking=1"
  -o "APT::Sandbox::User=root"
)
[ "$(id -u)" -ne 0 ] && apt_options+=(-o "APT::Sandbox::User=$(id -un)")
apt-get "${apt_options[@]}" update >/dev/null
rm -f "$deps/debs/"*.deb
(cd "$deps/debs" && apt-get "${apt_options[@]}" download "${packages[@]}" >/dev/null)

rm -rf "$deps/root"
mkdir -p "$deps/root"
for deb in "$deps/debs/"*.deb; do
  dpkg-deb -x "$deb" "$deps/root"
done
printf '%s' "${packages[*]}" >"$stamp"
