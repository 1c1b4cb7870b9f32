#!/usr/bin/env bash
# Writes the release: dist/w326-VERSION-win64.zip, dist/w326-VERSION-win32.zip and
# dist/SHA256SUMS, VERSION being the project's version in CMakeLists.txt. Each zip holds one
# folder w326/ with both executables, README.txt, manual.html (its pictures inside) and
# LICENSE.txt. The same commit gives the same bytes, wherever and whenever it is built: the zip
# entries carry the commit's time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

for preset in windows windows32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target w326 jgtool >/dev/null
done

# The manual's pictures: every construction on the samples, drawn by the native jgtool.
cmake --preset native >/dev/null
cmake --build --preset native --target w326 jgtool >/dev/null
rm -rf build/package/pictures
scripts/make-pictures.sh build/native build/package/pictures

version=$(sed -n 's/^project(w326 VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
epoch=$(git log -1 --format=%ct 2>/dev/null || echo 315532800)
rm -rf dist
python3 scripts/package.py --version "$version" --time "$epoch" \
  --pictures build/package/pictures --out dist win64=build/windows win32=build/windows32
(cd dist && cat SHA256SUMS)
