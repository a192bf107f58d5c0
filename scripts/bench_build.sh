#!/usr/bin/env bash
# Builds the benchmarks, which the test command leaves out: a tree of their own,
# configured with -DKELVORAN_BENCH=ON, optimised as users run the program. Then
#   build/bench/bench/bench                                  the core's figures
#   scripts/with_display.sh build/bench/bench/bench_gui      the drawing ones
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh bench
build=${BUILD_DIR:-build/bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKELVORAN_TESTS=OFF -DKELVORAN_BENCH=ON -DKELVORAN_WERROR=ON >/dev/null
# One build at a time on this machine.
flock /tmp/kelvoran-build.lock cmake --build "$build" --target bench bench_gui -j2
