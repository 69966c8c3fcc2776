#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test four ways: plain, under
# AddressSanitizer + UndefinedBehaviorSanitizer, under ThreadSanitizer, and the frame
# assembler's fuzz target (clang, bounded time). Warnings are errors in every build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# suite DIR [CMAKE-OPTION...]: configures, builds and runs the tests of one build; CTEST_ARGS
# adds to the ctest call.
suite() {
  local dir=$1
  shift
  echo "=== $dir"
  cmake -S . -B "$dir" -G Ninja -DP2_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure ${CTEST_ARGS:-}
}

suite build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
suite build/asan -DCMAKE_BUILD_TYPE=Debug -DP2_SANITIZE=address,undefined -DP2_BENCH=OFF
suite build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DP2_SANITIZE=thread -DP2_BENCH=OFF
CTEST_ARGS=--verbose suite build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DP2_FUZZ=ON \
  -DP2_SANITIZE=address,undefined,fuzzer-no-link \
  -DP2_TESTS=OFF -DP2_BENCH=OFF
