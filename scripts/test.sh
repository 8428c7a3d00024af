#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test: the ordinary build,
# the same tests under AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz
# target for a while (FUZZ_SECONDS; 30 by default, 15 on a machine of fewer than 8
# cores, so the whole run keeps its time there). The suite's figures come last.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --tests
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
jobs=$(nproc)
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

stamp() { echo "== $(date -u +%H:%M:%S) $*"; }

stamp "build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALLYMAN_TESTS=ON "${launcher[@]}"
cmake --build build -j"$jobs"
stamp "tests"
rm -rf build/figures
ctest --test-dir build --output-on-failure -j"$jobs"

stamp "sanitizer build"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 -DTALLYMAN_SANITIZE=ON \
  -DTALLYMAN_BENCHMARKS=OFF "${launcher[@]}"
cmake --build build-asan -j"$jobs"
stamp "tests under the sanitizers"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir build-asan --output-on-failure -j"$jobs"

stamp "fuzzing"
./scripts/fuzz.sh all "${FUZZ_SECONDS:-$(( jobs >= 8 ? 30 : 15 ))}"

stamp "done"
echo "== figures"
cat build/figures/*.txt build-fuzz/figures/*.txt
