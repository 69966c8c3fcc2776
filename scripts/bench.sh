#!/usr/bin/env bash
# Builds p2latency and its benchmarks (Release) and runs them one after another: fidelity of the
# latency path, CPU load, list growth and start-up. With --soak it also runs the 30-minute soak.
# With --quick every benchmark runs once instead of three times (start-up: 5 starts, not 15).
# Every benchmark runs offscreen against pseudo-terminal loopbacks, under mask-serial, so that no
# real serial device can be reached; each prints its table and one summary line, and the summary
# lines are printed again at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
soak=0
runs=3
starts=15
for arg in "$@"; do
  case "$arg" in
    --soak) soak=1 ;;
    --quick) runs=1; starts=5 ;;
    *) echo "usage: scripts/bench.sh [--quick] [--soak]" >&2; exit 2 ;;
  esac
done
mask=${MASK_SERIAL:-$(cd .. && pwd)/shared/tools/mask-serial}
if [ ! -x "$mask" ]; then
  echo "bench.sh: no mask-serial at $mask (set MASK_SERIAL to its path);" \
       "the benchmarks run only with the machine's serial devices masked" >&2
  exit 2
fi
scripts/deps.sh
dir=build/bench
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DP2_TESTS=OFF -DP2_BENCH=ON >/dev/null
cmake --build "$dir" --target benchmarks -j "$(nproc)"

export QT_QPA_PLATFORM=offscreen
bin=$dir/bench
log=$(mktemp)
trap 'rm -f "$log"' EXIT
failed=0
run() {
  echo
  "$mask" "$@" 2>/dev/null | tee -a "$log" || failed=1
}
run "$bin/bench_fidelity" --runs "$runs"
run "$bin/bench_cpu" --runs "$runs"
run "$bin/bench_listgrowth" --runs "$runs"
run "$bin/bench_startup" --runs "$starts" --program "$dir/app/p2latency" --mask-serial "$mask"
if [ "$soak" = 1 ]; then
  run "$bin/bench_soak" --minutes 30
fi
echo
echo "=== summary"
grep -E '^[a-z]+: (PASS|FAIL)' "$log"
exit "$failed"
