#!/usr/bin/env bash
# Proves w326.exe under Wine on a virtual X display: builds the windows preset, checks that the
# executables import only system DLLs, runs the end-to-end cases of the immediate switches through
# w326.exe, holds the differential run of differential.exe to the native one, drives the window
# with keys and the mouse (xdotool) against the native build's answers for the same input, and
# takes screenshots of both pages into build/windows/screenshots/.
# Skips (exit 0) only when the MinGW-w64 compiler or Wine is missing; every other lack fails.
set -uo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
started=$SECONDS

if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  echo "test-windows: skipped: the MinGW-w64 compiler (x86_64-w64-mingw32-g++-posix) is missing"
  exit 0
fi
if [ ! -x "$WINE" ] || [ ! -x "$WINESERVER" ]; then
  echo "test-windows: skipped: Wine ($WINE, $WINESERVER) is missing"
  exit 0
fi
for tool in Xvfb xdotool import python3 cmake x86_64-w64-mingw32-objdump; do
  if ! command -v "$tool" >/dev/null; then
    echo "FAIL test-windows: $tool is missing (scripts/setup.sh installs it)"
    exit 1
  fi
done

failures=0
ok() { echo "ok   $*"; }
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# ---- build ----
echo "--- build (windows preset)"
if ! { cmake --preset windows >/dev/null && cmake --build --preset windows; }; then
  echo "FAIL build of the windows preset"
  exit 1
fi
OUT=$ROOT/build/windows
for exe in w326.exe jgtool.exe differential.exe; do
  [ -f "$OUT/$exe" ] || { echo "FAIL $exe was not built"; exit 1; }
done
# The native tool answers the same input: the Windows window must give the same files.
NATIVE=$ROOT/build/native
if [ ! -x "$NATIVE/w326" ]; then
  echo "--- build (native preset, for the reference answers)"
  { cmake --preset native >/dev/null && cmake --build --preset native --target w326; } ||
    { echo "FAIL build of the native w326"; exit 1; }
fi

# ---- only system DLLs ----
system_dlls=" ADVAPI32.DLL COMCTL32.DLL COMDLG32.DLL GDI32.DLL IMM32.DLL KERNEL32.DLL MSVCRT.DLL "
system_dlls+="OLE32.DLL OLEAUT32.DLL SHELL32.DLL SHLWAPI.DLL USER32.DLL UXTHEME.DLL VERSION.DLL "
for exe in w326.exe jgtool.exe; do
  dlls=$(x86_64-w64-mingw32-objdump -p "$OUT/$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
  foreign=""
  for dll in $dlls; do
    up=$(printf '%s' "$dll" | tr '[:lower:]' '[:upper:]')
    case "$system_dlls" in *" $up "*) ;; *) foreign="$foreign $dll" ;; esac
  done
  if [ -z "$dlls" ]; then
    fail "imports of $exe: none found (objdump output unexpected)"
  elif [ -n "$foreign" ]; then
    fail "imports of $exe: not a system DLL:$foreign"
  else
    ok "imports of $exe: only system DLLs ($(echo $dlls))"
  fi
done

# ---- the resources: icon (3, its group 14), version (16), manifest (24) ----
types=$(x86_64-w64-mingw32-objdump -p "$OUT/w326.exe" |
  sed -n '/The .rsrc Resource Directory section/,$p' |
  sed -n 's/^[0-9a-f]*   Entry: ID: 0x0*\([0-9a-f]*\),.*/\1/p' | tr '\n' ' ')
if [ "$types" = "3 e 10 18 " ]; then
  ok "resources of w326.exe: icon, version and manifest"
else
  fail "resources of w326.exe: the resource types are '$types', not icon, version and manifest"
fi
if python3 - "$OUT/w326.exe" <<'EOF' &&
import sys
data = open(sys.argv[1], "rb").read()
key = "FileDescription".encode("utf-16-le")
at = data.find(key)
sys.exit(0 if at >= 0 and "w326 - 補助線の作図".encode("utf-16-le") in data[at:at + 80] else 1)
EOF
  manifest=$(x86_64-w64-mingw32-strings "$OUT/w326.exe") &&
  [[ "$manifest" == *PerMonitorV2* && "$manifest" == *Microsoft.Windows.Common-Controls* ]]; then
  ok "resources of w326.exe: the version names the tool; the manifest asks for visual styles and per-monitor DPI"
else
  fail "resources of w326.exe: the version text or the manifest's requests are missing"
fi

# ---- the virtual display, a fresh Wine prefix, a persistent wineserver ----
T=$OUT/wine-tests
PREFIX=$OUT/wineprefix
SHOTS=$OUT/screenshots
rm -rf "$T" "$PREFIX" "$SHOTS"
mkdir -p "$T" "$PREFIX" "$SHOTS"

xvfb_pid=""
server_pid=""
tool_pid=""
cleanup() {
  if [ -n "$tool_pid" ] && kill -0 "$tool_pid" 2>/dev/null; then kill "$tool_pid" 2>/dev/null; fi
  if [ -n "$server_pid" ] && kill -0 "$server_pid" 2>/dev/null; then
    # Ends the programs of this prefix (services included), then the server itself.
    WINEPREFIX=$PREFIX "$WINESERVER" -k >/dev/null 2>&1
    for _ in $(seq 1 30); do kill -0 "$server_pid" 2>/dev/null || break; sleep 0.1; done
    kill "$server_pid" 2>/dev/null
  fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; fi
}
trap cleanup EXIT

# Xvfb picks a free display itself and tells its number.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$T/display" >"$T/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s "$T/display" ] && break; sleep 0.1; done
if [ ! -s "$T/display" ]; then
  echo "FAIL Xvfb did not start: $(cat "$T/xvfb.log")"
  exit 1
fi
export DISPLAY=":$(head -1 "$T/display")"
export WINEPREFIX=$PREFIX WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
echo "--- display $DISPLAY, prefix $PREFIX"

# Every Windows program runs through this wrapper: the Japanese locale gives the ANSI code page
# 932, and its UTF-8 character set lets Wine pass Japanese file names. The machine may lack that
# locale, so it is compiled into the build folder once. Wine's own output goes to a log, never
# into a pipe: its helper processes would hold a pipe open long after the program has ended.
LOCALES=$OUT/locale
if [ ! -f "$LOCALES/ja_JP.UTF-8/LC_CTYPE" ]; then
  mkdir -p "$LOCALES"
  # localedef may warn with a non-zero status and still write the locale: the file decides.
  localedef -i ja_JP -f UTF-8 "$LOCALES/ja_JP.UTF-8" >"$T/localedef.log" 2>&1
  if [ ! -f "$LOCALES/ja_JP.UTF-8/LC_CTYPE" ]; then
    echo "FAIL cannot compile the locale ja_JP.UTF-8 (package locales): $(tail -3 "$T/localedef.log")"
    exit 1
  fi
fi
RUN=$T/wine-run
cat >"$RUN" <<EOF
#!/bin/sh
exec env LOCPATH="$LOCALES" LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 "$WINE" "\$@" >>"$T/wine.log" 2>&1 </dev/null
EOF
chmod +x "$RUN"
# The same for a developer tool, whose output the caller takes (into files, not pipes).
RUN_TOOL=$T/wine-tool
cat >"$RUN_TOOL" <<EOF
#!/bin/sh
exec env LOCPATH="$LOCALES" LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 "$WINE" "\$@"
EOF
chmod +x "$RUN_TOOL"

"$WINESERVER" -f -p >>"$T/wine.log" 2>&1 &
server_pid=$!
t0=$SECONDS
if ! "$RUN" wineboot -i; then
  echo "FAIL wineboot: $(tail -5 "$T/wine.log")"
  exit 1
fi

reg_add() {
  "$RUN" reg add "$@" /f || { echo "FAIL reg add $*"; exit 1; }
}
# No window manager runs on the display: Wine draws the frames and keeps the focus itself.
reg_add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N
# Fonts: Tahoma (shipped with Wine, copied in as this packaging does not load it from its data
# folder), Marlett for the caption buttons, and a Japanese Gothic linked behind Tahoma, as Windows
# links its own Japanese UI font; the frame's font is mapped to the same Gothic.
FONTS=$PREFIX/drive_c/windows/Fonts
mkdir -p "$FONTS"
for f in tahoma.ttf tahomabd.ttf marlett.ttf; do
  [ -f "/usr/share/wine/fonts/$f" ] && cp "/usr/share/wine/fonts/$f" "$FONTS/"
done
ipa=/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf
if [ ! -f "$ipa" ]; then
  echo "FAIL the Japanese font $ipa is missing (package fonts-ipafont-gothic)"
  exit 1
fi
cp "$ipa" "$FONTS/"
NT='HKLM\Software\Microsoft\Windows NT\CurrentVersion'
reg_add "$NT\\Fonts" /v 'IPAPGothic (TrueType)' /t REG_SZ /d ipagp.ttf
reg_add "$NT\\FontLink\\SystemLink" /v Tahoma /t REG_MULTI_SZ /d 'ipagp.ttf,IPAPGothic'
reg_add "$NT\\FontSubstitutes" /v 'MS UI Gothic' /t REG_SZ /d IPAPGothic
reg_add "$NT\\FontSubstitutes" /v 'MS Shell Dlg' /t REG_SZ /d IPAPGothic
echo "--- prefix ready in $((SECONDS - t0)) s"

# ---- helpers for driving the window ----

# A fresh folder with the tool and the given input files.
new_folder() {
  local dir=$T/$1
  shift
  rm -rf "$dir"
  mkdir -p "$dir"
  cp "$OUT/w326.exe" "$dir/"
  local f
  for f in "$@"; do cp "$f" "$dir/"; done
  printf '%s' "$dir"
}

launch() {  # DIR ARGS...
  local dir=$1
  shift
  "$RUN" "$dir/w326.exe" "$@" &
  tool_pid=$!
}

# The X window of the tool, once it is shown (empty after 20 s).
find_window() {
  local id
  for _ in $(seq 1 200); do
    id=$(xdotool search --onlyvisible --name '^w326 - ' 2>/dev/null | head -1)
    if [ -n "$id" ]; then
      sleep 0.3  # let the first paint and the focus settle
      printf '%s' "$id"
      return 0
    fi
    kill -0 "$tool_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Waits for the tool to end (10 s at most); false when it is still running.
wait_exit() {
  for _ in $(seq 1 100); do
    if ! kill -0 "$tool_pid" 2>/dev/null; then
      wait "$tool_pid" 2>/dev/null
      tool_pid=""
      return 0
    fi
    sleep 0.1
  done
  return 1
}

stop_tool() {
  if [ -n "$tool_pid" ] && kill -0 "$tool_pid" 2>/dev/null; then
    kill "$tool_pid" 2>/dev/null
    wait "$tool_pid" 2>/dev/null
  fi
  tool_pid=""
}

keys() { xdotool key --delay 60 "$@"; }
typed() { xdotool type --delay 60 -- "$1"; }

# The native tool's files for the sample input and the same actions given as console lines.
native_answer() {  # NAME STDIN ARGS...
  local name=$1 input=$2
  shift 2
  local dir=$T/native-$name
  rm -rf "$dir"
  mkdir -p "$dir"
  cp "$SAMPLE" "$NATIVE/w326" "$dir/"
  (cd "$dir" && printf '%s' "$input" | ./w326 "$@" >/dev/null)
  printf '%s' "$dir"
}

# Compares the named files of two folders byte for byte; prints what differs.
same_files() {  # DIR_A DIR_B FILE...
  local a=$1 b=$2 f bad=0
  shift 2
  for f in "$@"; do
    if [ -f "$a/$f" ] && [ -f "$b/$f" ]; then
      cmp -s "$a/$f" "$b/$f" || {
        echo "     $f differs:"
        diff <(od -c "$b/$f") <(od -c "$a/$f") | head -10 | sed 's/^/       /'
        bad=1
      }
    elif [ -f "$a/$f" ] || [ -f "$b/$f" ]; then
      echo "     $f: written by only one of the builds"
      bad=1
    fi
  done
  return $bad
}

SAMPLE=$ROOT/samples/JWC_TEMP.TXT

# Runs one scripted session: input files, arguments, the actions in the window (a function), the
# same actions for the console, and the files to compare.
session() {  # NAME ACTIONS_FUNCTION CONSOLE_INPUT ARGS...
  local name=$1 actions=$2 console=$3
  shift 3
  local dir
  dir=$(new_folder "$name" "$SAMPLE")
  launch "$dir" "$@"
  local win
  if ! win=$(find_window); then
    fail "$name: the window did not appear"
    stop_tool
    return 1
  fi
  local why=""
  if ! why=$("$actions" "$win" "$dir"); then
    fail "$name: $why"
    stop_tool
    return 1
  fi
  if ! wait_exit; then
    fail "$name: the tool did not end"
    stop_tool
    return 1
  fi
  local ref
  ref=$(native_answer "$name" "$console" "$@")
  local diffs
  if diffs=$(same_files "$dir" "$ref" JWC_TEMP.TXT w326.dat); then
    ok "$name"
  else
    fail "$name: the files differ from the native build's"
    echo "$diffs"
  fi
  [ -n "$why" ] && echo "     $why"
  return 0
}

# Share of a screenshot's pixels in the form's colour, RGB (192, 220, 192), in per cent.
background_share() {
  import -window "$1" -depth 8 "$T/shot.ppm" 2>/dev/null || { echo 0; return; }
  python3 - "$T/shot.ppm" <<'EOF'
import sys
data = open(sys.argv[1], "rb").read()
fields, pos = [], 0
while len(fields) < 4:  # P6 width height maxval, blank separated
    while data[pos:pos + 1].isspace():
        pos += 1
    end = pos
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[pos:end])
    pos = end
pixels = data[pos + 1:]
n = int(fields[1]) * int(fields[2])
hits = sum(1 for i in range(0, 3 * n, 3) if pixels[i:i + 3] == bytes((192, 220, 192)))
print(100 * hits // max(n, 1))
EOF
}

# ---- warm-up: the first program of a prefix starts Wine's services ----
t0=$SECONDS
warm=$(new_folder warm-up "$SAMPLE")
"$RUN" "$warm/w326.exe" /R8
echo "--- warm-up run in $((SECONDS - t0)) s"

# An immediate switch never shows the window: watched all along the run.
for sw in "/R9" "/R17 25"; do
  dir=$(new_folder "immediate-unseen-${sw:1:3}" "$SAMPLE")
  launch "$dir" $sw
  seen=""
  while kill -0 "$tool_pid" 2>/dev/null; do
    if xdotool search --onlyvisible --name '^w326 - ' >/dev/null 2>&1; then seen=yes; fi
    sleep 0.02
  done
  wait "$tool_pid" 2>/dev/null
  tool_pid=""
  if [ -n "$seen" ]; then
    fail "immediate $sw: the window became visible"
  elif cmp -s "$dir/JWC_TEMP.TXT" "$SAMPLE"; then
    fail "immediate $sw: the exchange file was not written"
  else
    ok "immediate $sw: done without the window ever showing"
  fi
done

# ---- the end-to-end cases of the immediate switches, through w326.exe ----
# Each must also write the same bytes as the native build, also where the case itself allows a
# tolerance.
t0=$SECONDS
runner=$(printf '%q' "$RUN")
e2e_case() {  # DIR LABEL
  local out
  if out=$(python3 "$ROOT/tests/run_case.py" e2e "$1" --bin "$OUT" --exe w326.exe \
    --runner "$runner" --reference "$NATIVE" 2>&1); then
    ok "$2 (w326.exe)"
  else
    fail "$2 (w326.exe)"
    echo "$out" | head -20 | sed 's/^/     /'
  fi
}
# Whether the tool waits in its window for these arguments. The native build answers: its
# console stand-in prints the window exactly when the window would be shown, and nothing for a
# command that ends at once; so this script keeps no list of the page switches of its own.
shows_window() {  # ARGS...
  local dir=$T/shows-window
  rm -rf "$dir"
  mkdir -p "$dir"
  cp "$NATIVE/w326" "$dir/"
  [ -n "$(cd "$dir" && ./w326 "$@" </dev/null 2>/dev/null)" ]
}
n_cases=0
for case in "$ROOT"/tests/cases/e2e/*/ "$ROOT"/tests/windows/e2e/*/; do
  case=${case%/}
  [ -d "$case" ] || continue
  # Only the cases that end without the window: arguments for which it is not shown, and no
  # console input.
  [ -f "$case/args" ] && [ ! -f "$case/stdin" ] || continue
  mapfile -t argv < <(grep -v '^$' "$case/args")
  shows_window "${argv[@]}" && continue
  label="e2e/$(basename "$case")"
  case "$case" in "$ROOT"/tests/windows/*)
    label="windows/$(basename "$case")"
    # The same case on the native build: both builds give these files.
    if out=$(python3 "$ROOT/tests/run_case.py" e2e "$case" --bin "$NATIVE" 2>&1); then
      ok "$label (native)"
    else
      fail "$label (native)"
      echo "$out" | head -20 | sed 's/^/     /'
    fi
    ;;
  esac
  e2e_case "$case" "$label"
  n_cases=$((n_cases + 1))
done
[ "$n_cases" -gt 0 ] || fail "no end-to-end case of an immediate switch found"
echo "--- $n_cases end-to-end cases in $((SECONDS - t0)) s"

# ---- the read and run cases: jgtool.exe gives what the native jgtool gives ----
t0=$SECONDS
cases=()
if [ -x "$NATIVE/jgtool" ] || cmake --build --preset native --target jgtool >/dev/null; then
  for case in "$ROOT"/tests/cases/read/*/ "$ROOT"/tests/cases/run/*/ "$ROOT"/tests/windows/read/*/ \
    "$ROOT"/tests/windows/run/*/; do
    [ -d "$case" ] && cases+=("${case%/}")
  done
  if [ ${#cases[@]} -gt 0 ]; then
    while IFS= read -r line; do
      case "$line" in FAIL*) failures=$((failures + 1)) ;; esac
      echo "$line"
    done < <(python3 "$ROOT/tests/windows/compare_builds.py" --native "$NATIVE" --windows "$OUT" \
      --wine "$RUN_TOOL" "${cases[@]}" 2>&1)
  else
    fail "no read or run case found"
  fi
else
  fail "the native jgtool could not be built for the comparison"
fi
echo "--- ${#cases[@]} read and run cases on both builds in $((SECONDS - t0)) s"

# ---- jgtool.exe draw: the same picture, byte for byte, as the native jgtool's ----
# On stdout (binary mode) for the fixture of every kind, with -o for the sample and its /R11
# answer from the native tool and for a file big enough to be painted on several threads, its
# arcs at all sorts of angles.
t0=$SECONDS
D=$T/draw
rm -rf "$D"
mkdir -p "$D/tool"
cp "$NATIVE/w326" "$SAMPLE" "$D/tool/"
(cd "$D/tool" && printf 'EditA1=4\nok\n' | ./w326 /R11 >/dev/null)
awk 'BEGIN { for (i = 0; i < 60000; i++)
  printf "%d %d %d.25 %d\r\nci %d %d %d.5 %d.7 %d.3 0.%d %d.1\r\n", i % 997, i % 89, i % 1009,
    i % 83, i % 991, i % 97, 1 + i % 50, (i * 37) % 720 - 360, (i * 53) % 360, 1 + i % 9, i % 181 }' \
  >"$D/big.txt"
K=$ROOT/tests/draw
draw_same() {  # LABEL FILE ANSWER
  local native=$D/native.svg windows=$D/windows.svg
  rm -f "$native" "$windows"
  if [ "$1" = stdout ]; then
    "$NATIVE/jgtool" draw "$2" "$3" >"$native"
    "$RUN_TOOL" "$OUT/jgtool.exe" draw "$2" "$3" >"$windows" 2>"$D/stderr"
  else
    "$NATIVE/jgtool" draw "$2" "$3" -o "$native"
    "$RUN_TOOL" "$OUT/jgtool.exe" draw "$2" "$3" -o "$windows" >"$D/stdout" 2>"$D/stderr"
  fi
  if [ -s "$native" ] && cmp -s "$native" "$windows"; then
    ok "jgtool.exe draw $(basename "$2") $(basename "$3") ($1): the native picture's bytes"
  else
    fail "jgtool.exe draw $(basename "$2") $(basename "$3") ($1): not the native picture's bytes"
    cmp "$native" "$windows" 2>&1 | head -2 | sed 's/^/     /'
  fi
}
if [ -x "$NATIVE/jgtool" ]; then
  draw_same stdout "$K/every-kind.txt" "$K/every-kind-answer.txt"
  draw_same -o "$SAMPLE" "$D/tool/JWC_TEMP.TXT"
  draw_same -o "$D/big.txt" "$K/every-kind-answer.txt"
else
  fail "jgtool.exe draw: the native jgtool is missing"
fi
echo "--- jgtool.exe draw in $((SECONDS - t0)) s"

# ---- the differential run: random constructions of every switch, the math functions and the
# number round trips give the same bytes as the native build (the full run of 100 000 items a
# row is scripts/differential.sh) ----
t0=$SECONDS
DIFF_COUNT=5000
if { [ -f "$NATIVE/CMakeCache.txt" ] || cmake --preset native >/dev/null; } &&
  cmake --build --preset native --target differential >/dev/null; then
  "$NATIVE/differential" --count $DIFF_COUNT >"$T/differential-native.txt"
  "$RUN_TOOL" "$OUT/differential.exe" --count $DIFF_COUNT >"$T/differential-windows.txt" \
    2>>"$T/wine.log"
  if [ -s "$T/differential-native.txt" ] &&
    cmp -s "$T/differential-native.txt" "$T/differential-windows.txt"; then
    ok "differential run: $DIFF_COUNT items a row, the same bytes as the native build"
  else
    fail "differential run: differential.exe differs from the native build (first lines below)"
    diff "$T/differential-native.txt" "$T/differential-windows.txt" | head -10 | sed 's/^/     /'
  fi
else
  fail "the native differential could not be built for the comparison"
fi
echo "--- differential run in $((SECONDS - t0)) s"

# ---- the window, driven by keys and the mouse ----
t0=$SECONDS

window_size() { xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p'; }

act_r10_enter() {
  import -window "$1" "$SHOTS/parameter-page.png"
  window_size "$1" >"$T/size-96dpi"
  keys Return
}
session r10-enter act_r10_enter $'ok\n' /R10

act_r12_typed() {
  typed 50
  keys Tab
  typed -7.5
  keys Tab
  typed 4
  keys Return
}
session r12-typed act_r12_typed $'EditA1=50\nEditA2=-7.5\nEditA3=4\nok\n' /R12

act_r11_rejected() {
  typed 1
  keys Return
  sleep 1
  # Rejected: nothing happens, the window stays open with the text as typed.
  kill -0 "$tool_pid" 2>/dev/null || { echo "the tool ended on an invalid count"; return 1; }
  xdotool search --onlyvisible --name '^w326 - ' >/dev/null ||
    { echo "the window went away on an invalid count"; return 1; }
  [ -e "$2/JWC_TEMP.TXT" ] && ! cmp -s "$2/JWC_TEMP.TXT" "$SAMPLE" &&
    { echo "the exchange file was written on an invalid count"; return 1; }
  keys BackSpace
  typed 6
  keys Return
}
session r11-rejected-then-valid act_r11_rejected $'EditA1=1\nok\nEditA1=6\nok\n' /R11

act_r13_escape() { keys Escape; }
session r13-escape act_r13_escape $'cancel\n' /R13

# Tab goes top to bottom: the three fields, OK, Cancel; Enter presses the focused Cancel.
act_tab_order() {
  typed 5
  keys Tab
  typed 6
  keys Tab
  typed 7
  keys Tab Tab Return
}
session tab-order-enter-on-cancel act_tab_order $'cancel\n' /R12

# Alt+2 and back with Alt+1: the first field has the focus, typing replaces it; Alt+Y is OK.
act_alt_pages() {
  keys alt+2
  sleep 0.2
  keys alt+1
  sleep 0.2
  typed 70
  keys alt+y
}
session alt-pages-alt-y act_alt_pages $'EditA1=70\nok\n' /R12

# OK clicked with the mouse: the frame is the window's size less the client area of the design.
act_click_ok() {
  local w h
  read -r w h <<<"$(window_size "$1")"
  local side=$(((w - 271) / 2))
  local top=$((h - 178 - side))
  xdotool mousemove --window "$1" $((side + 4 + 42)) $((top + 137 + 4 + 17)) click 1
}
session click-ok act_click_ok $'ok\n' /R13

act_alt_n() { keys alt+n; }
session alt-n-cancel act_alt_n $'cancel\n' /R14

act_settings_layer() {
  keys alt+2
  sleep 0.3
  import -window "$1" "$SHOTS/settings-page-on-switch.png"
  # The first list has the focus; Tab to the layers. Its list opened (Alt+Down) and closed again
  # with Escape, which must not cancel the window; then the twelfth item, layer A.
  keys Tab alt+Down
  sleep 0.4
  local x y
  read -r x y <<<"$(xdotool getwindowgeometry "$1" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')"
  import -window root -crop "300x420+$x+$y" +repage "$SHOTS/settings-list-open.png"
  keys Escape
  sleep 0.3
  kill -0 "$tool_pid" 2>/dev/null || { echo "Escape on the open list closed the window"; return 1; }
  keys Down Down Down Down Down Down Down Down Down Down Down
  sleep 0.2
  keys alt+y
}
session settings-alt2-layer act_settings_layer $'ComboBox2=11\nok\n' /R10
dat=$T/settings-alt2-layer/w326.dat
if [ -f "$dat" ] && [ "$(sed -n 4p "$dat" | tr -d '\r')" = 10 ]; then
  ok "settings-alt2-layer: the layer (line 4 of the .dat) is 10"
else
  fail "settings-alt2-layer: line 4 of the .dat is '$(sed -n 4p "$dat" 2>/dev/null | tr -d '\r')', not 10"
fi

# The close box sits at the right end of the caption that Wine draws.
click_close_box() {
  local width
  width=$(xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
  xdotool mousemove --window "$1" $((width - 12)) 11 click 1
}

# No argument: the settings page; closed with the close box.
dir=$(new_folder no-argument "$SAMPLE")
launch "$dir"
if win=$(find_window); then
  import -window "$win" "$SHOTS/settings-page.png"
  share=$(background_share "$win")
  if [ "$share" -ge 25 ]; then
    ok "screenshot: $share % of the window in the form's colour"
  else
    fail "screenshot: only $share % of the window in the form's colour RGB (192, 220, 192)"
  fi
  click_close_box "$win"
  if wait_exit; then
    if cmp -s "$dir/JWC_TEMP.TXT" "$SAMPLE" && [ -f "$dir/w326.dat" ]; then
      ok "no argument, close box: the host file left alone, the .dat saved"
    else
      fail "no argument, close box: host file changed or .dat missing"
    fi
    ref=$(native_answer no-argument "")
    if diffs=$(same_files "$dir" "$ref" JWC_TEMP.TXT w326.dat); then
      ok "no argument, close box: the same files as the native build"
    else
      fail "no argument, close box: the files differ from the native build's"
      echo "$diffs"
    fi
  else
    fail "no argument, close box: the tool did not end"
    stop_tool
  fi
else
  fail "no argument: the window did not appear"
  stop_tool
fi

# Moved with the mouse, closed with Alt+F4; the next run opens where it was left, and a window
# closed while minimised keeps its normal position.
dir=$(new_folder position "$SAMPLE")
launch "$dir" /R10
if win=$(find_window); then
  xdotool mousemove --window "$win" 80 10 mousedown 1
  for _ in 1 2 3 4 5; do
    xdotool mousemove_relative 37 23
    sleep 0.05
  done
  xdotool mouseup 1
  sleep 0.3
  moved=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Position: \([0-9-]*\),\([0-9-]*\).*/\1 \2/p')
  keys alt+F4
  if wait_exit; then
    saved="$(sed -n 1p "$dir/w326.dat" | tr -d '\r\357\273\277') $(sed -n 2p "$dir/w326.dat" | tr -d '\r')"
    if [ "$saved" = "$moved" ] && [ "$moved" != "50 50" ]; then
      ok "position: moved to ($moved), saved as ($saved)"
    else
      fail "position: moved to ($moved), saved as ($saved)"
    fi
    launch "$dir"
    if win=$(find_window); then
      again=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Position: \([0-9-]*\),\([0-9-]*\).*/\1 \2/p')
      if [ "$again" = "$saved" ]; then
        ok "position: the next run opens at ($again)"
      else
        fail "position: the next run opens at ($again), not ($saved)"
      fi
      # Minimised (system menu, "minimise"), then closed: the normal position is kept.
      keys alt+space
      sleep 0.3
      keys n
      sleep 0.5
      keys alt+F4
      if wait_exit; then
        kept="$(sed -n 1p "$dir/w326.dat" | tr -d '\r\357\273\277') $(sed -n 2p "$dir/w326.dat" | tr -d '\r')"
        if [ "$kept" = "$saved" ]; then
          ok "position: closed while minimised, the normal position ($kept) kept"
        else
          fail "position: closed while minimised, saved ($kept) instead of ($saved)"
        fi
      else
        fail "position: the minimised window did not close with Alt+F4"
        stop_tool
      fi
    else
      fail "position: the second run showed no window"
      stop_tool
    fi
  else
    fail "position: Alt+F4 did not close the window"
    stop_tool
  fi
else
  fail "position: the window did not appear"
  stop_tool
fi

# At 144 DPI the layout and the font grow by half (the frame is the system's).
reg_add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144
dir=$(new_folder dpi-144 "$SAMPLE")
launch "$dir" /R10
if win=$(find_window); then
  import -window "$win" "$SHOTS/parameter-page-144dpi.png"
  read -r w144 h144 <<<"$(window_size "$win")"
  read -r w96 h96 <<<"$(cat "$T/size-96dpi" 2>/dev/null)"
  keys Escape
  wait_exit || stop_tool
  if [ -n "${w96:-}" ] && [ $((w144 * 100 / w96)) -ge 140 ] && [ $((w144 * 100 / w96)) -le 160 ] &&
    [ $((h144 * 100 / h96)) -ge 135 ] && [ $((h144 * 100 / h96)) -le 160 ]; then
    ok "144 DPI: the window is ${w144}x${h144} (${w96:-?}x${h96:-?} at 96 DPI)"
  else
    fail "144 DPI: the window is ${w144}x${h144}, at 96 DPI ${w96:-?}x${h96:-?}: not scaled by half"
  fi
else
  fail "144 DPI: the window did not appear"
  stop_tool
fi
reg_add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96
echo "--- window sessions in $((SECONDS - t0)) s"

# ---- crash safety: failed saves, and kills at random moments of writing a big answer ----
t0=$SECONDS
for what in failures random-kills; do
  log=$T/crash-$what.log
  python3 "$ROOT/tests/crash/crash_safe.py" "$what" --bin "$OUT" --exe w326.exe --runner "$RUN" \
    >"$log" 2>&1
  status=$?
  cat "$log"
  failed=$(grep -c '^FAIL' "$log")
  failures=$((failures + failed))
  [ "$status" -eq 0 ] || [ "$failed" -gt 0 ] || fail "crash safety ($what): the driver failed"
done
echo "--- crash safety in $((SECONDS - t0)) s"

echo "--- screenshots in $SHOTS: $(cd "$SHOTS" && ls | tr '\n' ' ')"
echo "--- test-windows: $((SECONDS - started)) s, $failures failed"
[ "$failures" -eq 0 ]
