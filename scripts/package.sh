#!/usr/bin/env bash
# Builds the Debian package of the program and the data tool with CPack into
# build/package (its dependencies from dpkg-shlibdeps) and prints its path.
# A build folder configured before keeps its settings (tests and all).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --package >/dev/null
build=${1:-build}
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
options=()
[ -f "$build/CMakeCache.txt" ] || options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALLYMAN_TESTS=OFF "${launcher[@]}")
cmake -S . -B "$build" "${options[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
rm -rf "$build/package"
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/package/tallyman_*.deb
