#!/usr/bin/env bash
# Makes the pictures the README shows, docs/pictures/NAME.svg: the sample as the host sends it,
# with the answer of one construction drawn over it, from the current build.
#   scripts/make-pictures.sh [BUILD [OUTDIR]]    (default: build/native, docs/pictures)
# The test "pictures" makes them afresh and fails when they differ from the committed ones.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$(realpath "${1:-build/native}")
out=${2:-docs/pictures}
for exe in w326 jgtool; do
  [ -x "$bin/$exe" ] || { echo "make-pictures: $bin/$exe is missing (build it first)" >&2; exit 1; }
done
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

picture() {  # NAME SAMPLE CONSOLE-INPUT ARGS...
  local name=$1 sample=$2 input=$3
  shift 3
  rm -rf "$work/tool"
  mkdir "$work/tool"
  cp "$bin/w326" "$sample" "$work/tool/"
  (cd "$work/tool" && printf '%b' "$input" | ./w326 "$@" >/dev/null)
  "$bin/jgtool" draw "$sample" "$work/tool/JWC_TEMP.TXT" -o "$out/$name.svg"
}

s=samples/JWC_TEMP.TXT
picture r1-through-two-points $s "" /R1
picture r5-parallel $s "" /R5
picture r9-circle $s "" /R9
picture r10-ellipse $s 'EditA1=30\nEditA2=0.5\nEditA3=30\nok\n' /R10
picture r11-division-points $s 'EditA1=4\nok\n' /R11
picture r15-bisectors $s "" /R15
picture r15-centre-line samples/wall/JWC_TEMP.TXT "" /R15
picture r16-tangents $s "" /R16
picture r17-step-25 $s "" /R17 25
