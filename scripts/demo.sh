#!/usr/bin/env bash
# Shows the library's main job on the built-in sample: what it reads from a host's exchange file.
set -euo pipefail
cd "$(dirname "$0")/.."
"$(dirname "$0")/setup.sh"
cmake --preset native >/dev/null
cmake --build --preset native --target jgtool >/dev/null
build/native/jgtool dump samples/JWC_TEMP.TXT
