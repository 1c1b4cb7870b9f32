#!/usr/bin/env bash
# CI: every libFuzzer target for a short, fixed time (20 s each).
set -euo pipefail
exec "$(dirname "$0")/fuzz.sh" 20
