#!/usr/bin/env bash
# Alt+2 and back with Alt+1: the first field has the focus, typing replaces it; Alt+Y is OK.
# (The window takes its keys in order: each page is switched before the next key is read.)
. "$(dirname "$0")/lib.sh"
act() {
  keys alt+2 alt+1
  typed 70
  keys alt+y
}
session alt-pages-alt-y act $'EditA1=70\nok\n' /R12
finish
