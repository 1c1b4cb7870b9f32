#!/usr/bin/env bash
# An immediate switch never shows the window: watched all along the run, for every immediate
# switch of the table of constructions (its argument, if it takes one, a plain number).
. "$(dirname "$0")/lib.sh"
switches=$("$NATIVE/jgtool" switches) || { fail "jgtool switches did not run"; finish; }
while IFS= read -r line; do
  # Fields by cut: read runs the empty argument field into the next.
  [ "$(cut -f2 <<<"$line")" = immediate ] || continue
  sw=$(cut -f1 <<<"$line")
  arg=$(cut -f3 <<<"$line")
  args=("$sw")
  case "$arg" in
    ANGLE) args+=(30) ;;
    STEP) args+=(25) ;;
  esac
  dir=$(new_folder "immediate-unseen-${sw:1}" "$SAMPLE")
  launch "$dir" "${args[@]}"
  seen=""
  while running; do
    if xdotool search --onlyvisible --name '^w326 - ' >/dev/null 2>&1; then seen=yes; fi
    sleep 0.02
  done
  wait "$tool_pid" 2>/dev/null
  tool_pid=""
  if [ -n "$seen" ]; then
    fail "immediate ${args[*]}: the window became visible"
  elif cmp -s "$dir/JWC_TEMP.TXT" "$SAMPLE"; then
    fail "immediate ${args[*]}: the exchange file was not written"
  else
    ok "immediate ${args[*]}: done without the window ever showing"
  fi
done <<<"$switches"
finish
