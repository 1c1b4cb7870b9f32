#!/usr/bin/env bash
# Moved with the mouse, closed with Alt+F4; the next run opens where it was left, and a window
# closed while minimised keeps its normal position.
. "$(dirname "$0")/lib.sh"
saved_place() {
  echo "$(sed -n 1p "$1/w326.dat" | tr -d '\r\357\273\277') $(sed -n 2p "$1/w326.dat" | tr -d '\r')"
}
moved_from() { [ "$(window_place "$1")" != "$2" ]; }
minimised() {
  local h
  read -r _ h <<<"$(window_size "$1")"
  [ "$h" -lt "$(design kClientHeight)" ]
}

dir=$(new_folder position "$SAMPLE")
launch "$dir" /R10
win=$(find_window) || { fail "position: the window did not appear"; finish; }
start=$(window_place "$win")
xdotool mousemove --window "$win" 80 10 mousedown 1
for _ in 1 2 3 4 5; do xdotool mousemove_relative 37 23; done
xdotool mouseup 1
wait_until 5 moved_from "$win" "$start" || { fail "position: the drag did not move the window"; finish; }
moved=$(window_place "$win")
keys alt+F4
wait_exit || { fail "position: Alt+F4 did not close the window"; finish; }
saved=$(saved_place "$dir")
if [ "$saved" = "$moved" ] && [ "$moved" != "50 50" ]; then
  ok "position: moved to ($moved), saved as ($saved)"
else
  fail "position: moved to ($moved), saved as ($saved)"
fi

launch "$dir"
win=$(find_window) || { fail "position: the second run showed no window"; finish; }
again=$(window_place "$win")
if [ "$again" = "$saved" ]; then
  ok "position: the next run opens at ($again)"
else
  fail "position: the next run opens at ($again), not ($saved)"
fi
# Minimised (the system menu's "minimise"), then closed: the normal position is kept.
keys alt+space
wait_until 5 shown_at_least 2 || { fail "position: Alt+Space showed no system menu"; finish; }
keys n
wait_until 5 minimised "$win" || { fail "position: the window was not minimised"; finish; }
keys alt+F4
wait_exit || { fail "position: the minimised window did not close with Alt+F4"; finish; }
kept=$(saved_place "$dir")
if [ "$kept" = "$saved" ]; then
  ok "position: closed while minimised, the normal position ($kept) kept"
else
  fail "position: closed while minimised, saved ($kept) instead of ($saved)"
fi
finish
