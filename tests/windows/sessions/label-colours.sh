#!/usr/bin/env bash
# A theme whose window and button text are white (as high-contrast black has them) leaves the
# labels readable on the form's pale green: they are dark, on both pages, and nothing in their
# column is white.
. "$(dirname "$0")/lib.sh"
LAUNCH_OPTIONS=(--colour 8=255,255,255 --colour 18=255,255,255)

# The labels' column at 96 DPI, in pixels of the window (below its caption and the tabs, left of
# the fields): white pixels and dark ones in it.
label_pixels() {  # WINDOW SHOT
  import -window "$1" "$SHOTS/$2"
  convert "$SHOTS/$2" -crop 97x75+8+50 +repage -depth 8 rgb:- | python3 -c '
import sys
d = sys.stdin.buffer.read()
px = [d[i:i + 3] for i in range(0, len(d), 3)]
print(sum(min(p) >= 240 for p in px), sum(max(p) < 100 for p in px))'
}
readable() {  # WINDOW SHOT PAGE
  local white dark
  read -r white dark <<<"$(label_pixels "$1" "$2")"
  if [ "$white" -gt 0 ] || [ "$dark" -lt 50 ]; then
    echo "the labels of the $3 are not dark on the green ($white white pixels, $dark dark ones)"
    return 1
  fi
}
act() {
  readable "$1" labels-white-text-page1.png "parameter page" || return 1
  local sum
  sum=$(window_sum "$1")
  keys alt+2
  wait_until 5 repainted "$1" "$sum" || { echo "Alt+2 did not show the settings page"; return 1; }
  sleep 0.3
  readable "$1" labels-white-text-page2.png "settings page" || return 1
  keys Escape
}
session label-colours act $'cancel\n' /R10
finish
