#!/usr/bin/env bash
# Installs what is missing, then checks everything CI checks, in this order:
#   1. format      every tracked C++ file against .clang-format   (scripts/check-format.sh)
#   2. tidy        clang-tidy over the program's sources           (scripts/check-tidy.sh)
#   3. release     a Release build with warnings as errors, benchmarks included, each benchmark
#                  program run once for a moment
#   4. tests       a Debug build with AddressSanitizer and UndefinedBehaviorSanitizer, and the whole
#                  test suite through ctest
# Every step runs even when one before it failed; the summary at the end names the failed ones and
# the exit status is non-zero then. TESSARA_QUICK=1 runs only the last step.
# Long output goes to a log in the step's build folder; a failure prints the end of it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
failed=()
step() { printf '\n== %s\n' "$*"; }
fail() {
  failed+=("$1")
  printf '\n!! FAILED: %s\n' "$2" >&2
}
# Prints the errors of a build log (warnings are errors in the release build), or its end.
show_build_errors() {
  if grep -qE 'error: ' "$1"; then
    grep -E -A3 'error: ' "$1" | head -n 80 >&2
  else
    tail -n 40 "$1" >&2
  fi
}

if [ "${TESSARA_QUICK:-0}" != "1" ]; then
  step "format (scripts/check-format.sh)"
  bash scripts/check-format.sh || fail format "the files above differ from .clang-format"

  step "clang-tidy (scripts/check-tidy.sh)"
  bash scripts/check-tidy.sh build-tidy || fail tidy "clang-tidy findings above"

  step "release build with warnings as errors, and the benchmarks"
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSARA_WERROR=ON -DTESSARA_TESTS=OFF \
    -DTESSARA_BENCH=ON >/dev/null
  if cmake --build build-release -j"$jobs" >build-release/build.log 2>&1; then
    echo "built (log: build-release/build.log)"
    shopt -s nullglob
    benches=(build-release/bin/bench_*)
    shopt -u nullglob
    [ ${#benches[@]} -gt 0 ] || fail release "no bench_* program was built"
    for b in "${benches[@]}"; do
      name=$(basename "$b")
      start=$(date +%s)
      if QT_QPA_PLATFORM=offscreen "$b" --benchmark_min_time=0.01 >"build-release/$name.log" 2>&1; then
        echo "$name: ran $(grep -cE '^BM_' "build-release/$name.log") benchmarks in $(( $(date +%s) - start ))s"
      else
        tail -n 20 "build-release/$name.log" >&2
        fail release "$name stopped with an error (log: build-release/$name.log)"
      fi
    done
  else
    show_build_errors build-release/build.log
    fail release "the release build (warnings are errors there; log: build-release/build.log)"
  fi
fi

step "sanitizer build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSARA_SANITIZE=ON >/dev/null
if cmake --build build -j"$jobs" >build/build.log 2>&1; then
  echo "built (log: build/build.log)"
  # Tests that start and pass are not listed; failures with their output and ctest's summary are.
  status=0
  (cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j"$jobs" --timeout 300) 2>&1 |
    { grep -vE '^ *Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* +Passed +[0-9.]+ sec$' || true; } || status=$?
  [ "$status" -eq 0 ] || fail tests "ctest: the failed tests are listed above"
else
  show_build_errors build/build.log
  fail tests "the sanitizer build (log: build/build.log)"
fi

echo
if [ ${#failed[@]} -gt 0 ]; then
  echo "!! FAILED steps: ${failed[*]}" >&2
  exit 1
fi
if [ "${TESSARA_QUICK:-0}" = "1" ]; then
  echo "all passed: tests (TESSARA_QUICK=1: format, clang-tidy and the release build skipped)"
else
  echo "all passed: format, clang-tidy, release build and benchmarks, tests"
fi
