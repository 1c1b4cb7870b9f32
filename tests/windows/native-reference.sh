#!/bin/sh
# Builds the native programs a Windows build's answers are held to, when missing or out of date.
set -eu
dir=$1
cd "$(dirname "$0")/../.."
[ -f "$dir/CMakeCache.txt" ] || cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir" --target w326 jgtool differential -j4
