#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test through CTest;
# the GUI tests run under a virtual display when there is no DISPLAY. The core
# tests also run built with ASan and UBSan, and each fuzz target runs briefly
# when clang++ is here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh test
build=${BUILD_DIR:-build/test}
# Optimised as users run it, without debug information, which takes a quarter of
# the compile time and no test reads.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DKELVORAN_WERROR=ON \
  -DKELVORAN_SANITIZER_TESTS=ON -DKELVORAN_FUZZ_TESTS=ON >/dev/null
# One build at a time on this machine.
flock /tmp/kelvoran-build.lock cmake --build "$build" -j2
ctest --test-dir "$build" --output-on-failure -j2
