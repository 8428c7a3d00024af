#!/usr/bin/env bash
# Installs what the program needs, builds the program and the data tool (no tests)
# and starts Tallyman. Data files live in the user's data folder
# (~/.local/share/Tallyman, or the folder TALLYMAN_FOLDER names); with none there,
# the data-file dialog offers to make one (empty, or the demonstration business).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALLYMAN_TESTS=OFF "${launcher[@]}"
cmake --build build -j"$(nproc)" --target tallyman tallyman-data
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="/tmp/runtime-$(id -u)"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
fi
exec build/bin/tallyman "$@"
