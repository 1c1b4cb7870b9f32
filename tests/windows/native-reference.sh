#!/bin/sh
# Builds the native programs a Windows build's answers are held to, when missing or out of date.
set -eu
dir=$1
cd "$(dirname "$0")/../.."
# The generator is the presets' (Ninja): a folder made here may later be configured by a preset.
[ -f "$dir/CMakeCache.txt" ] || cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir" --target w326 jgtool differential
