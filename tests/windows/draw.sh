#!/usr/bin/env bash
# jgtool.exe draw gives the native jgtool's picture, byte for byte: on stdout (binary mode) for
# the fixture of every kind, with -o for the sample and its /R11 answer from the native tool and
# for a file big enough to be painted on several threads, its arcs at all sorts of angles; and
# jgtool.exe preview gives the native page's picture for every page command, with typed values.
#   draw.sh NATIVE_DIR BUILD_DIR RUNNER...
set -uo pipefail
native=$1 build=$2
shift 2
root=$(cd "$(dirname "$0")/../.." && pwd)
D=$build/draw-run
rm -rf "$D"
mkdir -p "$D/tool"
cp "$native/w326" "$root/samples/JWC_TEMP.TXT" "$D/tool/"
(cd "$D/tool" && printf 'EditA1=4\nok\n' | ./w326 /R11 >/dev/null)
awk 'BEGIN { for (i = 0; i < 60000; i++)
  printf "%d %d %d.25 %d\r\nci %d %d %d.5 %d.7 %d.3 0.%d %d.1\r\n", i % 997, i % 89, i % 1009,
    i % 83, i % 991, i % 97, 1 + i % 50, (i * 37) % 720 - 360, (i * 53) % 360, 1 + i % 9, i % 181 }' \
  >"$D/big.txt"
K=$root/tests/draw
failures=0
draw_same() {  # stdout|-o FILE ANSWER RUNNER...
  local how=$1 file=$2 answer=$3 mine=$D/native.svg theirs=$D/windows.svg
  shift 3
  rm -f "$mine" "$theirs"
  if [ "$how" = stdout ]; then
    "$native/jgtool" draw "$file" "$answer" >"$mine"
    "$@" "$build/jgtool.exe" draw "$file" "$answer" >"$theirs" 2>"$D/stderr"
  else
    "$native/jgtool" draw "$file" "$answer" -o "$mine"
    "$@" "$build/jgtool.exe" draw "$file" "$answer" -o "$theirs" >"$D/stdout" 2>"$D/stderr"
  fi
  if [ -s "$mine" ] && cmp -s "$mine" "$theirs"; then
    echo "ok   jgtool.exe draw $(basename "$file") $(basename "$answer") ($how): the native picture's bytes"
  else
    echo "FAIL jgtool.exe draw $(basename "$file") $(basename "$answer") ($how): not the native picture's bytes"
    cmp "$mine" "$theirs" 2>&1 | head -2 | sed 's/^/     /'
    failures=$((failures + 1))
  fi
}
preview_same() {  # FILE SWITCH FIELD=VALUE... -- RUNNER...
  local file=$1 sw=$2 mine=$D/native.svg theirs=$D/windows.svg fields=()
  shift 2
  while [ "$1" != -- ]; do fields+=("$1"); shift; done
  shift
  rm -f "$mine" "$theirs"
  "$native/jgtool" preview "$file" "$sw" "${fields[@]}" -o "$mine"
  "$@" "$build/jgtool.exe" preview "$file" "$sw" "${fields[@]}" -o "$theirs" >"$D/stdout" 2>"$D/stderr"
  if [ -s "$mine" ] && cmp -s "$mine" "$theirs"; then
    echo "ok   jgtool.exe preview $sw ${fields[*]}: the native picture's bytes"
  else
    echo "FAIL jgtool.exe preview $sw ${fields[*]}: not the native picture's bytes"
    cmp "$mine" "$theirs" 2>&1 | head -2 | sed 's/^/     /'
    failures=$((failures + 1))
  fi
}
draw_same stdout "$K/every-kind.txt" "$K/every-kind-answer.txt" "$@"
for sw in $("$native/jgtool" switches | awk -F'\t' '$2 == "page" { print $1 }'); do
  preview_same "$root/samples/JWC_TEMP.TXT" "$sw" -- "$@"
done
preview_same "$root/samples/JWC_TEMP.TXT" /R10 EditA1=35 EditA2=0.4 EditA3=-20 -- "$@"
preview_same "$root/samples/JWC_TEMP.TXT" /R13 EditA1=725 EditA2=7.5 EditA3=6 -- "$@"
preview_same "$root/samples/JWC_TEMP.TXT" /R12 EditA2=0 -- "$@"
draw_same -o "$root/samples/JWC_TEMP.TXT" "$D/tool/JWC_TEMP.TXT" "$@"
draw_same -o "$D/big.txt" "$K/every-kind-answer.txt" "$@"
[ "$failures" -eq 0 ]
