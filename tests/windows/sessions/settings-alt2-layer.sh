#!/usr/bin/env bash
# Alt+2 on a parameter switch shows the settings page; the layers' list opened with Alt+Down and
# closed with Escape, which must not cancel the window; then the twelfth layer and Alt+Y.
. "$(dirname "$0")/lib.sh"
act() {
  local before
  before=$(window_sum "$1")
  keys alt+2
  wait_until 5 repainted "$1" "$before" || { echo "Alt+2 did not change the page"; return 1; }
  import -window "$1" "$SHOTS/settings-page-on-switch.png"
  # The first list has the focus; Tab to the layers.
  keys Tab alt+Down
  wait_until 5 shown_at_least 2 || { echo "Alt+Down did not open the list"; return 1; }
  local x y
  read -r x y <<<"$(window_place "$1")"
  import -window root -crop "300x420+$x+$y" +repage "$SHOTS/settings-list-open.png"
  keys Escape
  wait_until 5 shown_at_most 1 || { echo "Escape did not close the list"; return 1; }
  running || { echo "Escape on the open list closed the window"; return 1; }
  keys Down Down Down Down Down Down Down Down Down Down Down alt+y
}
session settings-alt2-layer act $'ComboBox2=11\nok\n' /R10
dat=$T/settings-alt2-layer/w326.dat
if [ -f "$dat" ] && [ "$(sed -n 4p "$dat" | tr -d '\r')" = 10 ]; then
  ok "settings-alt2-layer: the layer (line 4 of the .dat) is 10"
else
  fail "settings-alt2-layer: line 4 of the .dat is '$(sed -n 4p "$dat" 2>/dev/null | tr -d '\r')', not 10"
fi
finish
