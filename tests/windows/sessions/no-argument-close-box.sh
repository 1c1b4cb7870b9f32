#!/usr/bin/env bash
# No argument: the settings page, in the form's colour; closed with the close box, which leaves
# the host's file alone and saves the settings.
. "$(dirname "$0")/lib.sh"

# Share of a screenshot's pixels in the form's colour, RGB (192, 220, 192), in per cent.
background_share() {
  import -window "$1" -depth 8 "$T/shot.ppm" 2>/dev/null || { echo 0; return; }
  python3 - "$T/shot.ppm" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
fields, pos = [], 0
while len(fields) < 4:  # P6 width height maxval, blank separated
    while data[pos:pos + 1].isspace():
        pos += 1
    end = pos
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[pos:end])
    pos = end
pixels = data[pos + 1:]
n = int(fields[1]) * int(fields[2])
hits = sum(1 for i in range(0, 3 * n, 3) if pixels[i:i + 3] == bytes((192, 220, 192)))
print(100 * hits // max(n, 1))
PY
}

dir=$(new_folder no-argument "$SAMPLE")
launch "$dir"
if win=$(find_window); then
  import -window "$win" "$SHOTS/settings-page.png"
  share=$(background_share "$win")
  if [ "$share" -ge 25 ]; then
    ok "screenshot: $share % of the window in the form's colour"
  else
    fail "screenshot: only $share % of the window in the form's colour RGB (192, 220, 192)"
  fi
  # The close box sits at the right end of the caption that Wine draws.
  read -r width _ <<<"$(window_size "$win")"
  xdotool mousemove --window "$win" $((width - 12)) 11 click 1
  if wait_exit; then
    if cmp -s "$dir/JWC_TEMP.TXT" "$SAMPLE" && [ -f "$dir/w326.dat" ]; then
      ok "no argument, close box: the host file left alone, the .dat saved"
    else
      fail "no argument, close box: host file changed or .dat missing"
    fi
    ref=$(native_answer no-argument "")
    if diffs=$(same_files "$dir" "$ref" JWC_TEMP.TXT w326.dat); then
      ok "no argument, close box: the same files as the native build"
    else
      fail "no argument, close box: the files differ from the native build's"
      echo "$diffs"
    fi
  else
    fail "no argument, close box: the tool did not end"
  fi
else
  fail "no argument: the window did not appear"
fi
finish
