#!/usr/bin/env bash
# Makes the pictures of every construction of the table, one for each of its examples in
# samples/constructions.tsv (scripts/examples.sh),
# docs/pictures/NAME.svg: the sample as the host sends it, with the tool's answer drawn over it,
# from the current build. The README shows some of them, the manual all.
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

# One picture an example: the tool run on its sample (with its
# page answered on the console), then the sample drawn with the answer over it.
while IFS=$'\t' read -r name sample typed args caption; do
  rm -rf "$work/tool"
  mkdir "$work/tool"
  cp "$bin/w326" "$sample" "$work/tool/"
  [ "$typed" = - ] && typed=""
  # shellcheck disable=SC2086  # the arguments are words
  (cd "$work/tool" && printf '%b' "${typed:+$typed\n}" | ./w326 $args >/dev/null)
  "$bin/jgtool" draw "$sample" "$work/tool/JWC_TEMP.TXT" -o "$out/$name.svg"
done < <(scripts/examples.sh "$bin/jgtool")
