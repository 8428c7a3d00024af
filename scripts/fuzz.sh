#!/usr/bin/env bash
# Runs a fuzz target for a while: scripts/fuzz.sh TARGET SECONDS
# TARGET is one of tests/fuzz/fuzz_*.cpp without the extension, or "all" for each in turn.
# The targets are built with clang in build-fuzz; the corpus grows in build-fuzz/corpus,
# seeded from tests/fuzz/corpus, and an input that breaks a rule is kept in build-fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ]; then
  echo "usage: scripts/fuzz.sh TARGET|all [SECONDS]" >&2
  exit 2
fi
target=$1
seconds=${2:-60}
case $seconds in ''|*[!0-9]*) echo "fuzz: SECONDS must be a whole number" >&2; exit 2;; esac

targets=()
for src in tests/fuzz/fuzz_*.cpp; do
  name=$(basename "$src" .cpp)
  if [ "$target" = all ] || [ "$target" = "$name" ]; then targets+=("$name"); fi
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no target named $target (see tests/fuzz)" >&2
  exit 2
fi

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build-fuzz -DTALLYMAN_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]}"

mkdir -p build-fuzz/findings build-fuzz/figures
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for name in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$name"
  log="build-fuzz/findings/$name.log"
  if build-fuzz/bin/"$name" -max_total_time="$seconds" -print_final_stats=1 \
       -artifact_prefix="build-fuzz/findings/$name-" \
       "build-fuzz/corpus/$name" "tests/fuzz/corpus/$name" >"$log" 2>&1; then
    verdict="no finding"
  else
    verdict="FINDING, see $log"
    status=1
    tail -n 40 "$log" >&2
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  line="fuzz: $name ${runs:-0} runs in ${seconds} s, $verdict"
  echo "$line"
  echo "$line" >"build-fuzz/figures/$name.txt"
done
exit $status
