#!/usr/bin/env bash
# Proves the Windows builds under Wine: for each preset named (default: windows windows32) it
# builds the preset and runs its CTest suite, the same steps for each build. The suite runs every
# unit test and every read, run and end-to-end case through the build's .exe programs under Wine
# (each case's bytes held to the native build's), checks what the executables import and hold,
# and drives the window with keys and the mouse on a virtual display (screenshots in
# build/PRESET/screenshots/). Skips a build (exit 0) only when its MinGW-w64 compiler or its Wine
# is missing; every other lack fails.
set -uo pipefail
cd "$(dirname "$0")/.."
presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(windows windows32)

status=0
for preset in "${presets[@]}"; do
  case "$preset" in
    windows) compiler=x86_64-w64-mingw32-g++-posix wine=/usr/lib/wine/wine64 ;;
    windows32) compiler=i686-w64-mingw32-g++-posix wine=/usr/lib/wine/wine ;;
    *) echo "test-windows: unknown preset $preset"; exit 2 ;;
  esac
  if ! command -v "$compiler" >/dev/null; then
    echo "test-windows: $preset skipped: the MinGW-w64 compiler ($compiler) is missing"
    continue
  fi
  if [ ! -x "$wine" ]; then
    echo "test-windows: $preset skipped: Wine ($wine) is missing"
    continue
  fi
  started=$SECONDS
  echo "--- $preset: build"
  if ! { cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" -j8; }; then
    echo "FAIL build of the $preset preset"
    status=1
    continue
  fi
  echo "--- $preset: tests under Wine"
  ctest --preset "$preset" -j8 || status=1
  echo "--- $preset: $((SECONDS - started)) s; screenshots in build/$preset/screenshots/"
done
exit $status
