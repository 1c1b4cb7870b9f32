#!/usr/bin/env bash
# Shows the tool's main job on the built-in sample: the host's exchange file goes in, the tool
# runs with one switch, and the host's drawing commands come back in the same file.
set -euo pipefail
cd "$(dirname "$0")/.."
"$(dirname "$0")/setup.sh"
cmake --preset native >/dev/null
cmake --build --preset native --target w326 >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp build/native/w326 "$work/w326"

# Prints a file the tool wrote, without its byte-order mark and CRs; runs of attribute
# commands share one row.
show() {
  sed -e '1s/^\xEF\xBB\xBF//' -e 's/\r$//' "$1" |
    awk '/^(lg|ly|lc|lt|lw|pn|bz)/ { row = row (row == "" ? "" : " ") $0; next }
         { if (row != "") print "   " row; row = ""; print "   " $0 }
         END { if (row != "") print "   " row }'
}

# Runs the tool in its folder on a fresh copy of the sample (or of $sample) and shows what it
# wrote back.
run() {
  local what=$1
  shift
  cp "${sample:-samples/JWC_TEMP.TXT}" "$work/JWC_TEMP.TXT"
  echo "== w326 $* : $what"
  "$work/w326" "$@" </dev/null
  show "$work/JWC_TEMP.TXT"
}

echo "The sample (samples/JWC_TEMP.TXT): indicated points (10, 20) and (40, 60); the lines"
echo "(0, 0)-(100, 0) and (100, 0)-(100, 50); a circle; a circular and an elliptic arc."
echo "Every answer starts with the attribute commands: the host's layer group 0 and layer 3,"
echo "colour 9, the host's line type and width (lg0 ly3 lc9 lt1 lw0)."
echo
run "endless line through points 1 and 2" /R1
run "endless line through point 1 along the axis" /R2
run "endless line through point 1 across the axis" /R3
run "endless line through point 1 at 30 degrees to the axis" /R4 30
run "endless line through point 2 parallel to the first line" /R5
run "endless line through point 2 perpendicular to the first line" /R6
run "endless line through point 2 at 45 degrees to the first line" /R7 45
run "a point at point 1" /R8
run "circle about point 1 through point 2" /R9
run "the two bisectors of the two lines, through their crossing (100, 0)" /R15
sample=samples/wall/JWC_TEMP.TXT run "the centre line of a wall (samples/wall): between the parallel faces (0, 0)-(200, 0) and (200, 15)-(0, 15)" /R15
run "tangents from point 1 to the circle and to the whole circle or ellipse of each arc" /R16
run "a point every 25 along the lines, the circle and the arcs" /R17 25

echo
echo "== w326 /R11 : a parameter page, on the console; typed: EditA1=4, ok"
cp samples/JWC_TEMP.TXT "$work/JWC_TEMP.TXT"
printf 'EditA1=4\nok\n' | "$work/w326" /R11 | sed 's/^/   /'
echo "   -- written: 3 division points on each line, 4 on the circle, 3 on each arc"
show "$work/JWC_TEMP.TXT"
echo
echo "== the settings file it keeps beside itself (w326.dat)"
sed -e '1s/^\xEF\xBB\xBF//' -e 's/\r$//' "$work/w326.dat" | paste -sd' ' | sed 's/^/   /'
