#!/usr/bin/env bash
# The differential run: tests/differential/Differential.cpp built natively and for each Windows
# preset that can be built here, run natively and under Wine, the outputs compared byte for
# byte with the native build's. Every row (each switch's random constructions, each math
# function, the number round trips) must give the same digests on every build.
#
#   scripts/differential.sh [COUNT [SEED]]     COUNT items a row (default 100000)
#
# Outputs and Wine prefixes land in build/differential/. Exits 1 on any difference or failure.
set -uo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
COUNT=${1:-100000}
SEED=${2:-326}
OUT=$ROOT/build/differential
mkdir -p "$OUT"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
failures=0
compared=0

echo "--- native"
if ! { cmake --preset native >/dev/null && cmake --build --preset native --target differential >/dev/null; }; then
  echo "FAIL build of the native differential"
  exit 1
fi
t0=$SECONDS
if ! "$ROOT/build/native/differential" --count "$COUNT" --seed "$SEED" >"$OUT/native.txt"; then
  echo "FAIL the native differential did not run to its end"
  exit 1
fi
echo "    $COUNT items a row in $((SECONDS - t0)) s"

# PRESET COMPILER WINE WINESERVER WINEARCH
windows_build() {
  local preset=$1 compiler=$2 wine=$3 server=$4 arch=$5
  echo "--- $preset"
  if ! grep -q "\"name\": \"$preset\"" CMakePresets.json; then
    echo "    skipped: no preset $preset"
    return
  fi
  if ! command -v "$compiler" >/dev/null || [ ! -x "$wine" ]; then
    echo "    skipped: $compiler or $wine is missing (scripts/setup.sh installs them)"
    return
  fi
  if ! { cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" --target differential >/dev/null; }; then
    echo "FAIL build of the $preset differential"
    failures=$((failures + 1))
    return
  fi
  local prefix=$OUT/wine-$preset
  export WINEPREFIX=$prefix WINEARCH=$arch
  if [ ! -f "$prefix/system.reg" ]; then
    "$wine" wineboot -i >"$OUT/$preset-wineboot.log" 2>&1
  fi
  t0=$SECONDS
  # Wine's helpers may outlive the program: its output goes to a file, not a pipe.
  "$wine" "$ROOT/build/$preset/differential.exe" --count "$COUNT" --seed "$SEED" \
    >"$OUT/$preset.txt" 2>"$OUT/$preset.err" </dev/null
  local status=$?
  "$server" -k >/dev/null 2>&1
  echo "    $COUNT items a row in $((SECONDS - t0)) s under Wine"
  compared=$((compared + 1))
  if [ $status -ne 0 ]; then
    echo "FAIL $preset: differential.exe exited with $status: $(tail -3 "$OUT/$preset.err")"
    failures=$((failures + 1))
  elif cmp -s "$OUT/native.txt" "$OUT/$preset.txt"; then
    echo "ok   $preset: $(wc -l <"$OUT/native.txt") lines, byte for byte the native output"
  else
    echo "FAIL $preset: the output differs from the native build's (first differences below;"
    echo "     differential --dump ROW FROM COUNT prints the items of a chunk)"
    diff "$OUT/native.txt" "$OUT/$preset.txt" | head -20 | sed 's/^/     /'
    failures=$((failures + 1))
  fi
}

windows_build windows x86_64-w64-mingw32-g++-posix /usr/lib/wine/wine64 /usr/lib/wine/wineserver64 win64
windows_build windows32 i686-w64-mingw32-g++-posix /usr/lib/wine/wine /usr/lib/wine/wineserver32 win32

grep ' items, ' "$OUT/native.txt" | sed 's/^/    /'
echo "--- differential: $compared Windows builds compared with the native one, $failures failed"
[ "$failures" -eq 0 ]
