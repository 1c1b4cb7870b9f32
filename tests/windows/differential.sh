#!/usr/bin/env bash
# The differential run of a Windows build: random constructions of every switch, the math
# functions and the number round trips must give the same bytes as the native build's (the full
# run of 100 000 items a row is scripts/differential.sh).
#   differential.sh NATIVE_DIR BUILD_DIR COUNT RUNNER...
set -uo pipefail
native=$1 build=$2 count=$3
shift 3
out=$build/differential-run
mkdir -p "$out"
"$native/differential" --count "$count" >"$out/native.txt" ||
  { echo "FAIL the native differential did not run to its end"; exit 1; }
"$@" "$build/differential.exe" --count "$count" >"$out/windows.txt" ||
  { echo "FAIL differential.exe did not run to its end"; exit 1; }
if [ -s "$out/native.txt" ] && cmp -s "$out/native.txt" "$out/windows.txt"; then
  echo "ok   differential run: $count items a row, the same bytes as the native build"
else
  echo "FAIL differential run: differential.exe differs from the native build (first lines below)"
  diff "$out/native.txt" "$out/windows.txt" | head -10 | sed 's/^/     /'
  exit 1
fi
