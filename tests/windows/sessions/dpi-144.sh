#!/usr/bin/env bash
# At 96 DPI the client area is the design's; at 144 DPI the layout and the font grow by half (the
# frame is the system's).
. "$(dirname "$0")/lib.sh"
dpi() { "${RUN[@]}" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null; }
restore() { dpi 96; }
trap restore EXIT

# The window's outer size at the given DPI, and a screenshot of it.
size_at() {  # DPI SHOT
  dpi "$1" || { echo "cannot set $1 DPI"; return 1; }
  local dir win
  dir=$(new_folder "dpi-$1" "$SAMPLE")
  launch "$dir" /R10
  win=$(find_window) || { echo "the window did not appear at $1 DPI"; return 1; }
  import -window "$win" "$SHOTS/$2"
  window_size "$win"
  keys Escape
  wait_exit || { echo "Escape did not close the window at $1 DPI"; return 1; }
}

if ! s96=$(size_at 96 parameter-page-96dpi.png); then
  fail "96 DPI: $s96"
  finish
fi
read -r w96 h96 <<<"$s96"
cw=$(design kClientWidth) ch=$(design kClientHeight)
# The frame: a border on each side and the caption, a few pixels to a few dozen.
if [ $((w96 - cw)) -ge 0 ] && [ $((w96 - cw)) -le 16 ] && [ $((h96 - ch)) -ge 0 ] &&
  [ $((h96 - ch)) -le 48 ]; then
  ok "96 DPI: the window is ${w96}x${h96} for the design's ${cw}x${ch} client area"
else
  fail "96 DPI: the window is ${w96}x${h96}, not the design's ${cw}x${ch} client area and a frame"
fi
if ! s144=$(size_at 144 parameter-page-144dpi.png); then
  fail "144 DPI: $s144"
  finish
fi
read -r w144 h144 <<<"$s144"
if [ $((w144 * 100 / w96)) -ge 140 ] && [ $((w144 * 100 / w96)) -le 160 ] &&
  [ $((h144 * 100 / h96)) -ge 135 ] && [ $((h144 * 100 / h96)) -le 160 ]; then
  ok "144 DPI: the window is ${w144}x${h144} (${w96}x${h96} at 96 DPI)"
else
  fail "144 DPI: the window is ${w144}x${h144}, at 96 DPI ${w96}x${h96}: not scaled by half"
fi
finish
