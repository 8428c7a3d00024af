#!/usr/bin/env bash
# Installs the Debian packages Tallyman needs: with no argument those that build and
# run the program and the data tool; with --package also what makes its Debian
# package; with --tests also the tools that build and run the tests, the sanitizer
# and fuzz builds, the benchmarks and the package checks.
set -euo pipefail
program=(
  cmake make g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libsqlite3-dev libgl-dev
  # a business on a PostgreSQL server: its own client library
  libpq-dev
  # the business's own logo may be an SVG
  qt6-svg-dev
  # the business at a glance draws its charts with Qt Charts
  qt6-charts-dev libqt6opengl6-dev
  fonts-liberation
  # every script the editors take prints: Noto for Hebrew, Arabic and CJK, Symbola for symbols and emoji
  fonts-noto-core fonts-noto-cjk fonts-symbola
  # xdg-email hands a quote to the user's mail program
  xdg-utils
)
# dpkg-shlibdeps finds the package's dependencies
package=(dpkg-dev)
tests=(
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils tzdata
  # the core's tests run against a throwaway PostgreSQL 15 cluster as well
  postgresql-15
  # clang with libFuzzer for the fuzz targets; llvm for readable sanitizer reports
  clang libclang-rt-14-dev llvm
  # the size, complexity and naming limits of CONTRIBUTING.md
  clang-tidy
  # the checks of the Debian package and its menu entry
  file lintian desktop-file-utils appstream
)
packages=("${program[@]}")
case "${1:-}" in
  "") ;;
  --package) packages+=("${package[@]}") ;;
  --tests) packages+=("${package[@]}" "${tests[@]}") ;;
  *) echo "usage: scripts/install-deps.sh [--package | --tests]" >&2; exit 2 ;;
esac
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
