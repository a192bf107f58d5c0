#!/usr/bin/env bash
# Builds Kelvoran and starts it from the project root, where it finds its help book.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Files named here open at start; they are named from where the user stands.
files=()
for file in "$@"; do
  files+=("$(realpath -m -- "$file")")
done
cd "$root"
scripts/setup.sh
build=${BUILD_DIR:-build/release}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKELVORAN_BENCH=OFF >/dev/null
flock /tmp/kelvoran-build.lock cmake --build "$build" --target kelvoran -j2
exec "$build/kelvoran" "${files[@]}"
