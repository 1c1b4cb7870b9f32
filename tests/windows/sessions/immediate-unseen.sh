#!/usr/bin/env bash
# An immediate switch never shows the window: watched all along the run.
. "$(dirname "$0")/lib.sh"
dir=$(new_folder immediate-unseen "$SAMPLE")
launch "$dir" /R9
seen=""
while running; do
  if xdotool search --onlyvisible --name '^w326 - ' >/dev/null 2>&1; then seen=yes; fi
  sleep 0.02
done
wait "$tool_pid" 2>/dev/null
tool_pid=""
if [ -n "$seen" ]; then
  fail "immediate /R9: the window became visible"
elif cmp -s "$dir/JWC_TEMP.TXT" "$SAMPLE"; then
  fail "immediate /R9: the exchange file was not written"
else
  ok "immediate /R9: done without the window ever showing"
fi
finish
