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

echo "The sample (samples/JWC_TEMP.TXT): indicated points (10, 20) and (40, 60); the lines"
echo "(0, 0)-(100, 0) and (100, 0)-(100, 50); a circle; a circular and an elliptic arc."
echo "Every answer starts with the attribute commands: the host's layer group 0 and layer 3,"
echo "colour 9, the host's line type and width (lg0 ly3 lc9 lt1 lw0)."

# Every construction of the table, with its examples of samples/constructions.tsv
# (scripts/examples.sh): the tool runs in its folder on a fresh copy of the sample, as the host
# starts it; a parameter page is answered on the console, and the
# page it printed is shown once. Then what it wrote back, and its picture in build/demo/.
page_shown=""
while IFS=$'\t' read -r name sample typed args caption; do
  cp "$sample" "$work/JWC_TEMP.TXT"
  echo
  [ "$typed" = - ] && typed=""
  if [ -z "$typed" ]; then
    echo "== w326 $args : $caption"
    # shellcheck disable=SC2086  # the arguments are words
    "$work/w326" $args </dev/null
  else
    echo "== w326 $args : $caption; typed on the page: ${typed//\\n/, }"
    # shellcheck disable=SC2086
    printf '%b\n' "$typed" | "$work/w326" $args >"$work/page.txt"
    if [ -z "$page_shown" ]; then
      echo "   -- the parameter page, on the console:"
      sed 's/^/   /' "$work/page.txt"
      echo "   -- written:"
      page_shown=1
    fi
  fi
  show "$work/JWC_TEMP.TXT"
  build/native/jgtool draw "$sample" "$work/JWC_TEMP.TXT" -o "$demo/$name.svg"
  pictures+=("$name" "w326 $args : $caption")
done < <(scripts/examples.sh build/native/jgtool)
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
