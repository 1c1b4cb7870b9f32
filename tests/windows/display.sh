#!/usr/bin/env bash
# The virtual display the window sessions draw on, for one Windows build:
#
#   display.sh start BUILD_DIR win64|win32   starts Xvfb, makes the build's display prefix and
#                                            runs the tool once, so that Wine's services are up
#   display.sh stop BUILD_DIR win64|win32    ends the prefix's programs and Xvfb
#
# The display's number is kept in BUILD_DIR/wine/display for the sessions (sessions/lib.sh).
set -uo pipefail
action=$1 build=$(cd "$2" && pwd) arch=$3
here=$(cd "$(dirname "$0")" && pwd)
wine_dir=$build/wine
mkdir -p "$wine_dir"
case "$arch" in
  win64) server=/usr/lib/wine/wineserver64 ;;
  *) server=/usr/lib/wine/wineserver32 ;;
esac

stop() {
  if [ -f "$wine_dir/display" ]; then
    # Ends the programs of the prefix (services included), then the server itself.
    DISPLAY=":$(cat "$wine_dir/display")" WINEPREFIX=$wine_dir/prefix-display "$server" -k \
      >/dev/null 2>&1
  fi
  if [ -f "$wine_dir/xvfb.pid" ]; then
    kill "$(cat "$wine_dir/xvfb.pid")" 2>/dev/null
  fi
  rm -f "$wine_dir/display" "$wine_dir/xvfb.pid"
}

case "$action" in
  stop)
    stop
    exit 0
    ;;
  start) ;;
  *)
    echo "usage: display.sh start|stop BUILD_DIR win64|win32" >&2
    exit 2
    ;;
esac

for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "FAIL $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done
stop
# Xvfb picks a free display itself and tells its number. It outlives this script (setsid, no
# descriptor of ours), until the stop.
rm -f "$wine_dir/display.new"
setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$wine_dir/display.new" \
  >"$wine_dir/xvfb.log" 2>&1 </dev/null &
echo $! >"$wine_dir/xvfb.pid"
for _ in $(seq 1 100); do [ -s "$wine_dir/display.new" ] && break; sleep 0.1; done
if [ ! -s "$wine_dir/display.new" ]; then
  echo "FAIL Xvfb did not start: $(cat "$wine_dir/xvfb.log")"
  exit 1
fi
head -1 "$wine_dir/display.new" >"$wine_dir/display"
rm -f "$wine_dir/display.new"
export DISPLAY=":$(cat "$wine_dir/display")"

# The first program of a prefix starts Wine's services: a run of an immediate switch.
warm=$build/sessions/warm-up
rm -rf "$warm"
mkdir -p "$warm"
cp "$build/w326.exe" "$here/../../samples/JWC_TEMP.TXT" "$warm/"
started=$SECONDS
if ! (cd "$warm" && "$here/wine-run.sh" --display "$wine_dir" "$arch" "$warm/w326.exe" /R8); then
  echo "FAIL the warm-up run of w326.exe /R8 on display $DISPLAY failed (log: $wine_dir/wine.log)"
  exit 1
fi
echo "display $DISPLAY ready, prefix $wine_dir/prefix-display, warm-up in $((SECONDS - started)) s"
