#!/usr/bin/env bash
# At 96 DPI the client area is the design's: a parameter page's grown to hold its picture, the
# settings page alone (no argument) as it always was; at 144 DPI the layout and the font grow by
# half (the frame is the system's).
. "$(dirname "$0")/lib.sh"
dpi() { "${RUN[@]}" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null; }
restore() { dpi 96; }
trap restore EXIT

# The window's outer size at the given DPI, and a screenshot of it.
size_at() {  # DPI SHOT ARGS...
  local at=$1 name=$2
  shift 2
  dpi "$at" || { echo "cannot set $at DPI"; return 1; }
  local dir win
  dir=$(new_folder "dpi-$at" "$SAMPLE")
  launch "$dir" "$@"
  win=$(find_window) || { echo "the window did not appear at $at DPI"; return 1; }
  import -window "$win" "$SHOTS/$name"
  window_size "$win"
  keys Escape
  wait_exit || { echo "Escape did not close the window at $at DPI"; return 1; }
}

# One window at 96 and 144 DPI: the design's client area and a frame, then half as large again.
check() {  # WHAT WIDTH HEIGHT SHOT_NAME ARGS...
  local what=$1 cw=$2 ch=$3 name=$4 s96 s144 w96 h96 w144 h144
  shift 4
  if ! s96=$(size_at 96 "$name-96dpi.png" "$@"); then
    fail "$what, 96 DPI: $s96"
    return
  fi
  read -r w96 h96 <<<"$s96"
  # The frame: a border on each side and the caption, a few pixels to a few dozen.
  if [ $((w96 - cw)) -ge 0 ] && [ $((w96 - cw)) -le 16 ] && [ $((h96 - ch)) -ge 0 ] &&
    [ $((h96 - ch)) -le 48 ]; then
    ok "$what, 96 DPI: the window is ${w96}x${h96} for the design's ${cw}x${ch} client area"
  else
    fail "$what, 96 DPI: the window is ${w96}x${h96}, not the design's ${cw}x${ch} client area and a frame"
  fi
  if ! s144=$(size_at 144 "$name-144dpi.png" "$@"); then
    fail "$what, 144 DPI: $s144"
    return
  fi
  read -r w144 h144 <<<"$s144"
  if [ $((w144 * 100 / w96)) -ge 140 ] && [ $((w144 * 100 / w96)) -le 160 ] &&
    [ $((h144 * 100 / h96)) -ge 135 ] && [ $((h144 * 100 / h96)) -le 160 ]; then
    ok "$what, 144 DPI: the window is ${w144}x${h144} (${w96}x${h96} at 96 DPI)"
  else
    fail "$what, 144 DPI: the window is ${w144}x${h144}, at 96 DPI ${w96}x${h96}: not scaled by half"
  fi
}

check "parameter page" "$(design kPageClientWidth)" "$(design kPageClientHeight)" parameter-page /R10
check "settings page" "$(design kClientWidth)" "$(design kClientHeight)" settings-page
finish
