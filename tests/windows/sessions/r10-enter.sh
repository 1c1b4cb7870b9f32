#!/usr/bin/env bash
# Enter on the parameter page is OK: the defaults are taken.
. "$(dirname "$0")/lib.sh"
act() {
  import -window "$1" "$SHOTS/parameter-page.png"
  keys Return
}
session r10-enter act $'ok\n' /R10
finish
