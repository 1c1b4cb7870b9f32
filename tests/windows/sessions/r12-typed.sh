#!/usr/bin/env bash
# Values typed into the three fields, Tab between them, Enter for OK.
. "$(dirname "$0")/lib.sh"
act() {
  typed 50
  keys Tab
  typed -7.5
  keys Tab
  typed 4
  keys Return
}
session r12-typed act $'EditA1=50\nEditA2=-7.5\nEditA3=4\nok\n' /R12
finish
