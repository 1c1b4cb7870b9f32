#!/usr/bin/env bash
# An invalid count is rejected: OK does nothing, the window stays with the text as typed, and the
# corrected count is then taken. Had the first OK been taken, the tool would have ended with a
# count of 1 and the keys after it gone nowhere: the files would differ from the native build's,
# which takes the same two OKs.
. "$(dirname "$0")/lib.sh"
act() {
  typed 1
  keys Return
  keys BackSpace
  typed 6
  keys Return
}
session r11-rejected-then-valid act $'EditA1=1\nok\nEditA1=6\nok\n' /R11
finish
