#!/usr/bin/env bash
# A host that starts the tool with SW_HIDE in its STARTUPINFO still gets the page it waits for:
# the parameter page and the settings page show and take their keys. (Windows applies that show
# state to a program's first ShowWindow, Wine does not: here the launcher proves the way in, the
# rule itself is met by the code's second ShowWindow.)
. "$(dirname "$0")/lib.sh"
LAUNCH_OPTIONS=(--hidden)
enter() {
  import -window "$1" "$SHOTS/hidden-start.png"
  keys Return
}
session hidden-start-r10 enter $'ok\n' /R10
session hidden-start-settings enter $'ok\n'
finish
