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
# Line tables are debug information enough for a test's stack trace, and build in
# about two thirds of the time of full debug information.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALLYMAN_TESTS=ON -DTALLYMAN_WERROR=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "${launcher[@]}"
cmake --build build -j"$jobs"

# Every translation unit of src/ and tools/ (and the headers they include) against the
# function size and complexity limits and the naming convention of .clang-tidy. A file
# clang-tidy cannot read fails the run, and so does a function over the limits or a name
# off the convention (TALLYMAN_TIDY_LIMITS=warn only reports them).
stamp "clang-tidy"
checks=readability-function-size,readability-function-cognitive-complexity,readability-identifier-naming
tidy_ok=true
run-clang-tidy-14 -p build -j"$jobs" -quiet -checks="-*,$checks" "^$PWD/(src|tools)/" >build/clang-tidy.log 2>&1 ||
  tidy_ok=false
sed -i 's/\x1b\[[0-9;]*m//g' build/clang-tidy.log  # it always colours
grep -v -e '^clang-tidy-14 ' -e ' warnings\? generated\.$' -e '^Suppressed ' -e '^Use -header-filter' \
  build/clang-tidy.log || true
findings=$({ grep -oE '^[^ ]*: warning: .*\[readability-(function|identifier)-[a-z-]*\]$' build/clang-tidy.log ||
  true; } | sort -u | wc -l)
echo "== clang-tidy: $findings functions over the limits or names off the convention"
if [ "$findings" -gt 0 ] && [ "${TALLYMAN_TIDY_LIMITS:-error}" = error ]; then tidy_ok=false; fi
$tidy_ok || { echo "== clang-tidy failed (build/clang-tidy.log)"; exit 1; }
stamp "tests"
rm -rf build/figures
ctest --test-dir build --output-on-failure -j"$jobs"

stamp "sanitizer build"
# Its own PostgreSQL cluster (in build-asan/pgserver) on a port of its own.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DTALLYMAN_SANITIZE=ON \
  -DTALLYMAN_BENCHMARKS=OFF -DTALLYMAN_WERROR=ON -DTALLYMAN_PGPORT=54330 "${launcher[@]}"
cmake --build build-asan -j"$jobs"
stamp "tests under the sanitizers"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir build-asan --output-on-failure -j"$jobs"

stamp "fuzzing"
# Fuzzing time scales with the cores, so that a small machine stays within its time.
./scripts/fuzz.sh all "${FUZZ_SECONDS:-$(( jobs >= 8 ? 30 : jobs >= 4 ? 15 : 10 ))}"

stamp "done"
echo "== figures"
cat build/figures/*.txt build-fuzz/figures/*.txt
