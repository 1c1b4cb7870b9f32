#!/usr/bin/env bash
# Tab goes top to bottom: the three fields, OK, Cancel; Enter presses the focused Cancel.
. "$(dirname "$0")/lib.sh"
act() {
  typed 5
  keys Tab
  typed 6
  keys Tab
  typed 7
  keys Tab Tab Return
}
session tab-order-enter-on-cancel act $'cancel\n' /R12
finish
