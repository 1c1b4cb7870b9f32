# What every window session shares; sourced by the session scripts beside it, each run as
#
#   SESSION.sh BUILD_DIR win64|win32 NATIVE_DIR
#
# on the display that display.sh started for the build. A session starts w326.exe under Wine,
# drives its window with keys and the mouse (xdotool), waits for what the window shows rather
# than for a time, and holds the files the tool wrote to what the native build writes for the
# same actions given as console lines. It prints "ok ..." or "FAIL ..." lines and exits 1 when
# anything failed.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
ARCH=$2
NATIVE=$(cd "$3" && pwd)
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/../../.." && pwd)
WINE_DIR=$BUILD/wine
SAMPLE=$ROOT/samples/JWC_TEMP.TXT
SHOTS=$BUILD/screenshots
T=$BUILD/sessions
RUN=("$HERE/../wine-run.sh" --display "$WINE_DIR" "$ARCH")
case "$ARCH" in
  win64) SERVER=/usr/lib/wine/wineserver64 ;;
  *) SERVER=/usr/lib/wine/wineserver32 ;;
esac
if [ ! -s "$WINE_DIR/display" ]; then
  echo "FAIL no display for $BUILD (tests/windows/display.sh start)"
  exit 1
fi
export DISPLAY=":$(cat "$WINE_DIR/display")"
mkdir -p "$SHOTS" "$T"

failures=0
tool_pid=""
ok() { echo "ok   $*"; }
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}
# The session's verdict, at its end.
finish() {
  stop_tool
  [ "$failures" -eq 0 ]
  exit $?
}

# A number or a rectangle of the window's design (src/front/WindowDesign.h), "4 4 85 35".
design() {
  sed -n "s/^constexpr [A-Za-z0-9]* $1 = {*\([-0-9, ]*\)}*;.*/\1/p" \
    "$ROOT/src/front/WindowDesign.h" | tr -d ','
}

# ---- the tool ----

# A fresh folder with the tool and the given input files.
new_folder() {  # NAME FILE...
  local dir=$T/$1
  shift
  rm -rf "$dir"
  mkdir -p "$dir"
  cp "$BUILD/w326.exe" "$dir/"
  local f
  for f in "$@"; do cp "$f" "$dir/"; done
  printf '%s' "$dir"
}

# Options of the build's launcher (tests/windows/helpers/Launch.cpp): a session that sets them
# has the tool started through it, hidden or in system colours of its own, as a host might.
LAUNCH_OPTIONS=()

launch() {  # DIR ARGS...
  local dir=$1
  shift
  if [ ${#LAUNCH_OPTIONS[@]} -gt 0 ]; then
    # The launcher takes the tool's Windows name (drive Z: is the root in every prefix).
    (cd "$dir" && exec "${RUN[@]}" "$BUILD/w326_launch.exe" "${LAUNCH_OPTIONS[@]}" -- \
      "Z:${dir//\//\\}\\w326.exe" "$@" >/dev/null 2>&1) &
  else
    (cd "$dir" && exec "${RUN[@]}" "$dir/w326.exe" "$@" >/dev/null 2>&1) &
  fi
  tool_pid=$!
}

running() { [ -n "$tool_pid" ] && kill -0 "$tool_pid" 2>/dev/null; }

# Polls CMD... every 50 ms until it succeeds; false after SECONDS.
wait_until() {  # SECONDS CMD...
  local limit=$(($1 * 20))
  shift
  local i
  for ((i = 0; i < limit; i++)); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}

# The tool's window once it is shown and has the keyboard: its X id (false after 20 s).
find_window() {
  local id
  id=$(timeout 20 xdotool search --sync --onlyvisible --name '^w326 - ' 2>/dev/null | head -1)
  [ -n "$id" ] || return 1
  wait_until 10 has_focus "$id" || return 1
  printf '%s' "$id"
}
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# The number of the tool's windows on the display: its main window and any menu or drop-down.
windows_shown() { xdotool search --onlyvisible --classname '^w326\.exe$' 2>/dev/null | wc -l; }
shown_at_least() { [ "$(windows_shown)" -ge "$1" ]; }
shown_at_most() { [ "$(windows_shown)" -le "$1" ]; }

# Waits for the tool to end (10 s at most); false when it is still running.
wait_exit() {
  wait_until 10 eval '! running' || return 1
  wait "$tool_pid" 2>/dev/null
  tool_pid=""
}

# Ends a tool that is still running, with everything Wine started for it.
stop_tool() {
  if running; then
    WINEPREFIX=$WINE_DIR/prefix-display "$SERVER" -k >/dev/null 2>&1
    kill "$tool_pid" 2>/dev/null
    wait "$tool_pid" 2>/dev/null
  fi
  tool_pid=""
}

# A checksum of what the window shows, to wait for a repaint.
window_sum() { import -window "$1" -depth 8 rgb:- 2>/dev/null | md5sum; }
repainted() { [ "$(window_sum "$1")" != "$2" ]; }

window_size() { xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p'; }
window_place() { xdotool getwindowgeometry "$1" | sed -n 's/.*Position: \([0-9-]*\),\([0-9-]*\).*/\1 \2/p'; }

keys() { xdotool key --delay 60 "$@"; }
typed() { xdotool type --delay 60 -- "$1"; }

# ---- the native build's answer ----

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

# One scripted session on the sample: the arguments, the actions in the window (a function given
# the window's id and the folder), the same actions as console lines, and then the files both
# builds wrote compared.
session() {  # NAME ACTIONS_FUNCTION CONSOLE_INPUT ARGS...
  local name=$1 actions=$2 console=$3
  shift 3
  local dir win why ref diffs
  dir=$(new_folder "$name" "$SAMPLE")
  launch "$dir" "$@"
  if ! win=$(find_window); then
    fail "$name: the window did not appear"
    stop_tool
    return 1
  fi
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
  ref=$(native_answer "$name" "$console" "$@")
  if diffs=$(same_files "$dir" "$ref" JWC_TEMP.TXT w326.dat); then
    ok "$name"
  else
    fail "$name: the files differ from the native build's"
    echo "$diffs"
  fi
  [ -n "$why" ] && echo "     $why"
  return 0
}
