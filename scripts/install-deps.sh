#!/usr/bin/env bash
# Installs the Debian packages Tallyman needs to build, run and test.
set -euo pipefail
packages=(
  cmake make g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libsqlite3-dev libgl-dev
  # the business's own logo may be an SVG
  qt6-svg-dev
  fonts-liberation
  # every script the editors take prints: Noto for Hebrew, Arabic and CJK, Symbola for symbols and emoji
  fonts-noto-core fonts-noto-cjk fonts-symbola
  libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev
  poppler-utils tzdata
  # clang with libFuzzer for the fuzz targets; llvm for readable sanitizer reports
  clang libclang-rt-14-dev llvm
)
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
