#!/usr/bin/env bash
# Proves the Windows builds under Wine: for each preset named (default: windows windows32) it
# builds the preset and runs its CTest suite, the same steps for each build. The suite runs every
# unit test and every read, run and end-to-end case through the build's .exe programs under Wine
# (each case's bytes held to the native build's), checks what the executables import and hold,
# and drives the window with keys and the mouse on a virtual display (screenshots in
# build/PRESET/screenshots/). A test that fails runs once more, alone; it fails the run only when
# it fails again. Skips a build (exit 0) only when its MinGW-w64 compiler or its Wine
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
  failed_log=build/$preset/Testing/Temporary/LastTestsFailed.log
  rm -f "$failed_log"
  if ! ctest --preset "$preset" -j8; then
    # Under load Wine now and then refuses a program's window at its start (its desktop
    # process ending just then; seen in 1 of 9 full runs before the tool stopped making a
    # window for immediate commands). Each failed test runs once more, alone, with its output
    # here at the end; a fault of the tool's own fails again, and a run that failed without
    # failing a test fails.
    echo "--- $preset: the failed tests once more, one at a time"
    if [ -s "$failed_log" ] && ctest --preset "$preset" --rerun-failed; then
      echo "--- $preset: each failed test passed when run again (its first output is above)"
    else
      status=1
    fi
  fi
  echo "--- $preset: $((SECONDS - started)) s; screenshots in build/$preset/screenshots/"
done
exit $status
