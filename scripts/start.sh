#!/usr/bin/env bash
# Installs what is missing, builds p2latency and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DP2_TESTS=OFF -DP2_BENCH=OFF
cmake --build build/release -j "$(nproc)"
exec build/release/app/p2latency
