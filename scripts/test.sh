#!/usr/bin/env bash
# Builds everything and runs every test: native and asan builds with their unit tests and
# data-driven cases, then the Windows build under Wine when the tools for it are present.
# On a fresh machine, run as root, it installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."

"$(dirname "$0")/setup.sh"

status=0
for preset in native asan; do
  echo "=== $preset ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset" -j2 || status=1
done

for extra in scripts/test-windows.sh scripts/test-fuzz.sh; do
  if [ -x "$extra" ]; then
    echo "=== $extra ==="
    "$extra" || status=1
  fi
done
exit $status
