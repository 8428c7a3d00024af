#!/usr/bin/env bash
# Installs what the program needs, builds the program and the data tool (no tests)
# and starts Tallyman. On the first run it makes a demonstration data file,
# tlydata.mdb, in the user's data folder (~/.local/share/Tallyman).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALLYMAN_TESTS=OFF "${launcher[@]}"
cmake --build build -j"$(nproc)" --target tallyman tallyman-data
folder="${TALLYMAN_FOLDER:-${XDG_DATA_HOME:-$HOME/.local/share}/Tallyman}"
mkdir -p "$folder"
# Data files an earlier run left in build/bin are offered to be moved at the start.
if ! ls "$folder"/*.[mM][dD][bB] build/bin/*.[mM][dD][bB] >/dev/null 2>&1; then
  build/bin/tallyman-data create "$folder/tlydata.mdb" --demo
fi
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="/tmp/runtime-$(id -u)"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
fi
exec build/bin/tallyman "$@"
