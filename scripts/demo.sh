#!/usr/bin/env bash
# Shows the tool's main job on the built-in sample: the host's exchange file goes in, the tool
# runs with one switch, and the host's drawing commands come back in the same file. Every run
# also leaves a picture of the sample with the answer over it in build/demo/, and
# build/demo/index.html shows them all.
set -euo pipefail
cd "$(dirname "$0")/.."
"$(dirname "$0")/setup.sh"
cmake --preset native >/dev/null
cmake --build --preset native --target w326 jgtool >/dev/null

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

demo=build/demo
rm -rf "$demo"
mkdir -p "$demo"
pictures=()
# Draws the sample with what the tool wrote over it into build/demo/NAME.svg and keeps the
# caption for the page. NAME comes from the arguments (/R4 30 gives R4-30), with the folder of
# any other sample in front (wall-R15) and a number behind if it is taken.
picture() {  # CAPTION SAMPLE ARGS...
  local caption=$1 input=$2
  shift 2
  local name
  name=$(printf '%s' "$*" | tr -d '/' | tr -c 'A-Za-z0-9.\n-' '-')
  [ "$input" = samples/JWC_TEMP.TXT ] || name="$(basename "$(dirname "$input")")-$name"
  local n=2 base=$name
  while [ -e "$demo/$name.svg" ]; do name="$base-$((n++))"; done
  build/native/jgtool draw "$input" "$work/JWC_TEMP.TXT" -o "$demo/$name.svg"
  pictures+=("$name" "w326 $* : $caption")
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
  picture "$what" "${sample:-samples/JWC_TEMP.TXT}" "$@"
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
picture "4 division points (EditA1=4 on the parameter page)" samples/JWC_TEMP.TXT /R11
echo
echo "== the settings file it keeps beside itself (w326.dat)"
sed -e '1s/^\xEF\xBB\xBF//' -e 's/\r$//' "$work/w326.dat" | paste -sd' ' | sed 's/^/   /'

# The page of pictures: the sample as the host sends it, then every run.
build/native/jgtool draw samples/JWC_TEMP.TXT -o "$demo/sample.svg"
html() { sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' -e 's/"/\&quot;/g' <<<"$1"; }
{
  echo '<!DOCTYPE html>'
  echo '<html lang="en"><head><meta charset="utf-8"><title>w326: the demo in pictures</title>'
  echo '<style>body{font-family:sans-serif;margin:2em}figure{display:inline-block;margin:1em;'
  echo 'vertical-align:top}img{width:400px;border:1px solid #ccc}figcaption{max-width:400px}'
  echo '</style></head><body><h1>w326: the demo in pictures</h1>'
  echo '<p>The sample (samples/JWC_TEMP.TXT, or the one a caption names) in thin lines, with its'
  echo 'indicated points ringed and numbered; what the tool answered over it in thick lines (the'
  echo 'host&apos;s colour 9).</p>'
  echo '<figure><img src="sample.svg" alt="the sample"><figcaption>the sample, as the host sends'
  echo 'it</figcaption></figure>'
  for ((i = 0; i < ${#pictures[@]}; i += 2)); do
    caption=$(html "${pictures[i + 1]}")
    echo "<figure><img src=\"${pictures[i]}.svg\" alt=\"$caption\"><figcaption>$caption</figcaption></figure>"
  done
  echo '</body></html>'
} >"$demo/index.html"
echo
echo "Pictures of every run: $PWD/$demo/index.html"
