#!/usr/bin/env bash
# The page's picture follows the fields as typed, at 96 and 144 DPI, a screenshot after each
# change (in the screenshots folder, picture-DPI-STEP.png): the construction is drawn in the
# tool's colour 9 from the start, changes with a new angle, is gone while a step of 0 is typed,
# whose field is marked; OK then beeps and leaves the keyboard on that field with its text
# selected, so that typing a new step replaces it, the picture comes back and Enter draws it.
# The line below the fields names the command: "/R13" and "/R14" differ there. The picture is a
# square of the design's size grown with the DPI.
. "$(dirname "$0")/lib.sh"
PIXELS=("python3" "$HERE/pixels.py")
PINK=ff80ff    # the host's colour 9, what OK draws in
MARK=ffc8c8    # behind the text of a field turned down
FRAME=606080   # the picture's frame
dpi() { "${RUN[@]}" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null; }
restore() { dpi 96; }
trap restore EXIT

scale() { echo $(($1 * DPI / 96)); }  # a length of the design at the DPI
rect() {                              # a rectangle of the design within the page
  read -r x y w h <<<"$(design "$1")"
  echo "$((PAGE_X + $(scale "$x"))) $((PAGE_Y + $(scale "$y"))) $(scale "$w") $(scale "$h")"
}
# A field's inside (its border left out), rows as in MainWin32.cpp: edits 4 above the labels.
field() {  # ROW (0 to 2)
  local y=$((PAGE_Y + $(scale $((4 + 24 * $1)))))
  echo "$((PAGE_X + $(scale 112) + 3)) $((y + 3)) $(($(scale 137) - 6)) $(($(scale 18) - 6))"
}
shot() { import -window "$WIN" "$SHOTS/picture-$DPI-$1.png"; echo "$SHOTS/picture-$DPI-$1.png"; }
count() { "${PIXELS[@]}" "$1" count $2 "$3"; }

# Finds the picture in a screenshot by its frame, the one thing of its colour. Sets PIC (x y
# side of its inside) and PAGE_X, PAGE_Y (the page's origin).
find_picture() {  # SHOT
  local w h box bx by bw bh
  read -r w h <<<"$(window_size "$WIN")"
  box=$("${PIXELS[@]}" "$1" box 0 0 "$w" "$h" $FRAME)
  [ "$box" != none ] || return 1
  read -r bx by bw bh <<<"$box"
  PIC="$((bx + 1)) $((by + 1)) $((bw - 2))"
  PAGE_X=$((bx - $(scale 258)))
  PAGE_Y=$((by - $(scale 4)))
  [ "$bw" = "$bh" ]
}
picture_rect() { read -r x y s <<<"$PIC"; echo "$x $y $s $s"; }

# Waits for the window to show something new after keys, then takes the shot.
after() {  # STEP KEYS...
  local step=$1 sum
  shift
  sum=$(window_sum "$WIN")
  "$@"
  wait_until 5 repainted "$WIN" "$sum" || { echo "no repaint after $*" >&2; }
  sleep 0.3
  shot "$step"
}

at_dpi() {
  DPI=$1
  dpi "$DPI" || { fail "$DPI DPI: cannot set it"; return; }
  local dir s pink0 pink sum0 sum1 label13 label14 side
  dir=$(new_folder "picture-$DPI" "$SAMPLE")
  launch "$dir" /R13
  WIN=$(find_window) || { fail "$DPI DPI: the window did not appear"; stop_tool; return; }
  sleep 0.3
  s=$(shot 1-start)
  find_picture "$s" || { fail "$DPI DPI: no square picture in $s"; stop_tool; return; }
  read -r _ _ side <<<"$PIC"
  # The inside of the frame: the design's square less the frame, grown with the DPI.
  if [ $((side + 2)) -ge $(($(scale 240) - 1)) ] && [ $((side + 2)) -le $(($(scale 240) + 1)) ]; then
    ok "$DPI DPI: the picture is ${side}+2 px square"
  else
    fail "$DPI DPI: the picture is ${side}+2 px, not $(scale 240)"
  fi
  pink0=$(count "$s" "$(picture_rect)" $PINK)
  sum0=$("${PIXELS[@]}" "$s" sum $(picture_rect))
  label13=$("${PIXELS[@]}" "$s" sum $(rect kCommandLine))
  [ "$pink0" -gt 50 ] && ok "$DPI DPI: the two parallels drawn at the start ($pink0 px)" ||
    fail "$DPI DPI: nothing drawn at the start ($pink0 px of colour 9)"
  [ "$("${PIXELS[@]}" "$s" dark $(rect kCommandLine))" -gt 50 ] &&
    ok "$DPI DPI: a line below the fields" || fail "$DPI DPI: no line naming the command"

  # The angle typed over the selected 0: the picture follows.
  s=$(after 2-angle typed 30)
  pink=$(count "$s" "$(picture_rect)" $PINK)
  sum1=$("${PIXELS[@]}" "$s" sum $(picture_rect))
  [ "$pink" -gt 50 ] && [ "$sum1" != "$sum0" ] && ok "$DPI DPI: the picture follows the angle" ||
    fail "$DPI DPI: after the angle: $pink px of colour 9, picture changed: $([ "$sum1" != "$sum0" ] && echo yes || echo no)"

  # A step of 0 is turned down: nothing drawn, its field marked, the others not.
  keys Tab
  s=$(after 3-step-0 typed 0)
  pink=$(count "$s" "$(picture_rect)" $PINK)
  local marked other
  marked=$(count "$s" "$(field 1)" $MARK)
  other=$(count "$s" "$(field 0)" $MARK)
  [ "$pink" -eq 0 ] && [ "$marked" -gt 100 ] && [ "$other" -eq 0 ] &&
    ok "$DPI DPI: a step of 0 draws nothing and marks its field" ||
    fail "$DPI DPI: step 0: $pink px of colour 9, $marked marked px in its field, $other in the angle's"

  # OK cannot draw: the window stays, the field keeps its mark and has the keyboard, its text
  # selected: the 5 typed next replaces the 0.
  keys Return
  sleep 0.5
  s=$(shot 4-ok-turned-down)
  running && [ "$(count "$s" "$(field 1)" $MARK)" -gt 100 ] &&
    ok "$DPI DPI: OK turned down, the field still marked" ||
    fail "$DPI DPI: after OK with a step of 0 the window closed or the mark went"
  s=$(after 5-step-5 typed 5)
  pink=$(count "$s" "$(picture_rect)" $PINK)
  marked=$(count "$s" "$(field 1)" $MARK)
  [ "$pink" -gt 50 ] && [ "$marked" -eq 0 ] && ok "$DPI DPI: a step of 5 drawn again, unmarked" ||
    fail "$DPI DPI: step 5: $pink px of colour 9, $marked marked px"
  keys Return
  if ! wait_exit; then
    fail "$DPI DPI: Enter did not draw"
    stop_tool
    return
  fi
  local ref diffs
  ref=$(native_answer "picture-$DPI" $'EditA1=30\nEditA2=0\nok\nEditA2=5\nok\n' /R13)
  if diffs=$(same_files "$dir" "$ref" JWC_TEMP.TXT w326.dat); then
    ok "$DPI DPI: OK drew what the picture showed (the native build's answer)"
  else
    fail "$DPI DPI: the files differ from the native build's"
    echo "$diffs"
  fi

  # "/R14" has the same fields; its line names another command.
  dir=$(new_folder "picture-$DPI-r14" "$SAMPLE")
  launch "$dir" /R14
  WIN=$(find_window) || { fail "$DPI DPI: the /R14 window did not appear"; stop_tool; return; }
  sleep 0.3
  s=$(shot 6-r14)
  find_picture "$s" || { fail "$DPI DPI: no square picture for /R14"; stop_tool; return; }
  label14=$("${PIXELS[@]}" "$s" sum $(rect kCommandLine))
  [ "$label14" != "$label13" ] && [ "$("${PIXELS[@]}" "$s" dark $(rect kCommandLine))" -gt 50 ] &&
    ok "$DPI DPI: /R13 and /R14 name their commands differently" ||
    fail "$DPI DPI: the line below the fields is the same for /R13 and /R14"
  keys Escape
  wait_exit || { fail "$DPI DPI: Escape did not close /R14"; stop_tool; }
}

at_dpi 96
at_dpi 144
finish
