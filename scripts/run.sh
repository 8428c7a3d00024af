#!/usr/bin/env bash
# Installs what is needed, builds Tallyman and starts it. On the first run it makes
# a demonstration data file, tlydata.mdb, in the program folder (build/bin).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
folder="${TALLYMAN_FOLDER:-build/bin}"
mkdir -p "$folder"
if ! ls "$folder"/*.[mM][dD][bB] >/dev/null 2>&1; then
  build/bin/tallyman-data create "$folder/tlydata.mdb" --demo
fi
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="/tmp/runtime-$(id -u)"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
fi
exec build/bin/tallyman "$@"
