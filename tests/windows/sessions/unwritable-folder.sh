#!/usr/bin/env bash
# In a folder that takes no new file (marked immutable, as Wine runs as root here and passes every
# permission) a switch shows the tool's one message, also when the host starts it hidden; Enter
# closes it and the tool ends with nothing changed. Without a switch the settings page closes
# without a word.
. "$(dirname "$0")/lib.sh"
LAUNCH_OPTIONS=(--hidden)
dir=$(new_folder unwritable "$SAMPLE")
if ! chattr +i "$dir" 2>/dev/null; then
  echo "skip: chattr +i is refused here"
  exit 77
fi
trap 'chattr -i "$dir" 2>/dev/null' EXIT
before=$(ls -la --time-style=+ "$dir" | md5sum)

launch "$dir" /R9
if win=$(find_window); then
  import -window "$win" "$SHOTS/unwritable-folder-message.png"
  keys Return
  if wait_exit; then
    ok "/R9: the message shows, Enter closes it and the tool ends"
  else
    fail "/R9: the tool did not end after Enter on its message"
  fi
else
  fail "/R9: no message appeared"
fi
stop_tool

LAUNCH_OPTIONS=()
launch "$dir"
if win=$(find_window); then
  keys Escape
  if wait_exit; then
    ok "no switch: the settings page closes without a message"
  else
    fail "no switch: the tool did not end after Escape (a message?)"
  fi
else
  fail "no switch: the settings page did not appear"
fi
stop_tool
chattr -i "$dir"
cmp -s "$dir/JWC_TEMP.TXT" "$SAMPLE" || fail "JWC_TEMP.TXT changed"
[ "$(ls -la --time-style=+ "$dir" | md5sum)" = "$before" ] || fail "the folder changed"
finish
