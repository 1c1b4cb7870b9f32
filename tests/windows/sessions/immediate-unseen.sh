#!/usr/bin/env bash
# An immediate switch never shows the window: watched all along the run.
. "$(dirname "$0")/lib.sh"
for sw in "/R9" "/R17 25"; do
  dir=$(new_folder "immediate-unseen-${sw:1:3}" "$SAMPLE")
  # shellcheck disable=SC2086  # the switch and its argument are two words
  launch "$dir" $sw
  seen=""
  while running; do
    if xdotool search --onlyvisible --name '^w326 - ' >/dev/null 2>&1; then seen=yes; fi
    sleep 0.02
  done
  wait "$tool_pid" 2>/dev/null
  tool_pid=""
  if [ -n "$seen" ]; then
    fail "immediate $sw: the window became visible"
  elif cmp -s "$dir/JWC_TEMP.TXT" "$SAMPLE"; then
    fail "immediate $sw: the exchange file was not written"
  else
    ok "immediate $sw: done without the window ever showing"
  fi
done
finish
