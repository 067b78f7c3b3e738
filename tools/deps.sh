#!/usr/bin/env bash
# Installs the Debian packages numi is built, tested and run with. Safe to run again: it asks
# apt-get only for what is missing. `deps.sh sanitize` adds clang with its sanitizer and libFuzzer
# runtimes, for tools/sanitize.sh.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libx11-dev
  libcairo2-dev libpango1.0-dev libfontconfig-dev libcups2-dev libsqlite3-dev sqlite3
  libpq-dev postgresql util-linux openssl
  libgtest-dev
  fonts-wine fonts-liberation2 fonts-dejavu-core
  xvfb xauth matchbox-window-manager
  espeak-ng lame fonts-noto-color-emoji
  libwmf-bin fonts-urw-base35
  cups cups-bsd poppler-utils printer-driver-cups-pdf
  clang
  desktop-file-utils appstream dpkg-dev fakeroot file lintian
)
if [ "${1:-}" = sanitize ]; then
  packages+=(clang-14 libclang-rt-14-dev llvm-14)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
