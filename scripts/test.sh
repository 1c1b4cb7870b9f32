#!/usr/bin/env bash
# Builds everything and runs every test: the asan build with its unit tests and data-driven
# cases, then the native build with the same, both Windows builds under Wine
# (scripts/test-windows.sh) and short fuzzing runs. On a fresh machine, run as root, it installs
# what it needs first. It ends with CTest's summary of the native run.
set -euo pipefail
cd "$(dirname "$0")/.."

"$(dirname "$0")/setup.sh"

# The test preset native-all is native with the suites labelled slow (Wine, release, fuzz),
# which the quick loop `ctest --preset native` leaves out.
status=0
for preset in asan native; do
  echo "=== $preset ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  tests=$preset
  [ "$preset" = native ] && tests=native-all
  ctest --preset "$tests" -j2 || status=1
done
exit $status
