#!/usr/bin/env bash
# OK clicked with the mouse, at the middle of the button of the design: the frame around the
# client area is the window's size less the design's.
. "$(dirname "$0")/lib.sh"
act() {
  local w h x y bw bh
  read -r w h <<<"$(window_size "$1")"
  read -r x y bw bh <<<"$(design kButton1)"
  local side=$(((w - $(design kPageClientWidth)) / 2))
  local top=$((h - $(design kPageClientHeight) - side))
  local panel=$(($(design kPageClientHeight) - $(design kPanelHeight)))
  xdotool mousemove --window "$1" $((side + x + bw / 2)) $((top + panel + y + bh / 2)) click 1
}
session click-ok act $'ok\n' /R13
finish
