#!/usr/bin/env bash
# Builds Kelvoran (only what changed since the last run) and starts it from the
# project root, where it finds its help book. It installs only what building and
# running need; the tests' tools come with scripts/test.sh.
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
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKELVORAN_TESTS=OFF >/dev/null
flock /tmp/kelvoran-build.lock cmake --build "$build" --target kelvoran -j2
exec "$build/kelvoran" "${files[@]}"
