#!/usr/bin/env bash
# Runs one Windows program of a build under Wine, as CMake's cross-compiling emulator and as the
# runner of the cases and the window sessions:
#
#   wine-run.sh [--display] [--exec] WINE_DIR win64|win32 PROGRAM ARGS...
#
# WINE_DIR (build/NAME/wine) holds everything Wine needs for that build: the Japanese locale,
# compiled once (the machine may lack it), and one prefix per kind of run, made on first use under
# a lock, so that tests started together share one. Without --display the prefix has no display
# driver: the unit tests, the developer tool and the immediate switches need none, and they run
# side by side. With --display the prefix draws on $DISPLAY with fonts like a Japanese Windows.
#
# The Japanese locale gives the ANSI code page 932 and its UTF-8 character set lets Wine pass
# Japanese file names. The program's output reaches the caller only after it ended: Wine's helper
# processes outlive the program and would hold a pipe open long after, so Wine writes into files.
# With --exec the program's output goes to the log instead, and the program takes this script's
# process, so that a caller's signal (a kill at a chosen moment) reaches the program itself.
# W326_WINEDLLOVERRIDES adds to the DLLs Wine is told to leave out (a test turning off its desktop
# process, explorer.exe=d).
set -uo pipefail

display="" exec_program=""
while [ $# -gt 0 ]; do
  case "$1" in
    --display) display=yes ;;
    --exec) exec_program=yes ;;
    *) break ;;
  esac
  shift
done
if [ $# -lt 3 ]; then
  echo "usage: wine-run.sh [--display] [--exec] WINE_DIR win64|win32 PROGRAM ARGS..." >&2
  exit 2
fi
dir=$1 arch=$2
shift 2
case "$arch" in
  win64) wine=/usr/lib/wine/wine64 server=/usr/lib/wine/wineserver64 ;;
  win32) wine=/usr/lib/wine/wine server=/usr/lib/wine/wineserver32 ;;
  *) echo "wine-run: unknown architecture $arch" >&2; exit 2 ;;
esac
for f in "$wine" "$server"; do
  [ -x "$f" ] || { echo "wine-run: $f is missing (scripts/setup.sh installs it)" >&2; exit 2; }
done
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
if [ -n "$display" ]; then
  [ -n "${DISPLAY:-}" ] || { echo "wine-run: --display needs DISPLAY" >&2; exit 2; }
  prefix=$dir/prefix-display
else
  prefix=$dir/prefix
fi
export WINEPREFIX=$prefix WINEARCH=$arch WINEDEBUG=${WINEDEBUG_W326:--all} WINEDLLOVERRIDES="mscoree,mshtml=${W326_WINEDLLOVERRIDES:+;$W326_WINEDLLOVERRIDES}"
export LOCPATH=$dir/locale
log=$dir/wine.log

# (Through env: the shell itself need not know the locale, which may not be compiled yet.)
run_wine() { env LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 "$wine" "$@"; }
reg_add() { run_wine reg add "$@" /f >>"$log" 2>&1 </dev/null 9>&-; }

# Makes the locale and the prefix; false when either cannot be made.
set_up() {
  if [ ! -f "$LOCPATH/ja_JP.UTF-8/LC_CTYPE" ]; then
    mkdir -p "$LOCPATH"
    # localedef may warn with a non-zero status and still write the locale: the file decides.
    localedef -i ja_JP -f UTF-8 "$LOCPATH/ja_JP.UTF-8" >>"$log" 2>&1 9>&-
    [ -f "$LOCPATH/ja_JP.UTF-8/LC_CTYPE" ] ||
      { echo "wine-run: cannot compile the locale ja_JP.UTF-8 (package locales)" >&2; return 1; }
  fi
  [ -f "$prefix/.w326-ready" ] && return 0
  rm -rf "$prefix"
  mkdir -p "$prefix"
  run_wine wineboot -i >>"$log" 2>&1 </dev/null 9>&- || { echo "wine-run: wineboot failed" >&2; return 1; }
  if [ -z "$display" ]; then
    reg_add 'HKCU\Software\Wine\Drivers' /v Graphics /t REG_SZ /d null || return 1
  else
    # No window manager runs on the display: Wine draws the frames and keeps the focus itself.
    reg_add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N || return 1
    # Fonts: Tahoma (shipped with Wine, copied in as this packaging does not load it from its
    # data folder), Marlett for the caption buttons, and a Japanese Gothic linked behind Tahoma,
    # as Windows links its own Japanese UI font; the frame's font is mapped to the same Gothic.
    local fonts=$prefix/drive_c/windows/Fonts f
    mkdir -p "$fonts"
    for f in tahoma.ttf tahomabd.ttf marlett.ttf; do
      [ -f "/usr/share/wine/fonts/$f" ] && cp "/usr/share/wine/fonts/$f" "$fonts/"
    done
    local ipa=/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf
    [ -f "$ipa" ] || { echo "wine-run: $ipa is missing (package fonts-ipafont-gothic)" >&2; return 1; }
    cp "$ipa" "$fonts/"
    local nt='HKLM\Software\Microsoft\Windows NT\CurrentVersion'
    reg_add "$nt\\Fonts" /v 'IPAPGothic (TrueType)' /t REG_SZ /d ipagp.ttf &&
      reg_add "$nt\\FontLink\\SystemLink" /v Tahoma /t REG_MULTI_SZ /d 'ipagp.ttf,IPAPGothic' &&
      reg_add "$nt\\FontSubstitutes" /v 'MS UI Gothic' /t REG_SZ /d IPAPGothic &&
      reg_add "$nt\\FontSubstitutes" /v 'MS Shell Dlg' /t REG_SZ /d IPAPGothic || return 1
  fi
  # The settings take effect in programs started afresh: Wine's own, started by wineboot, end
  # with the server, which writes the registry to the disk.
  "$server" -k >>"$log" 2>&1 9>&-
  "$server" -w >>"$log" 2>&1 9>&-
  touch "$prefix/.w326-ready"
}

exec 9>"$dir/.lock"
flock 9
set_up || exit 2
# A server that stays a while after the last program keeps the next start short.
"$server" -p30 >>"$log" 2>&1 </dev/null 9>&-
flock -u 9
exec 9>&-

if [ -n "$exec_program" ]; then
  exec env LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 "$wine" "$@" >>"$log" 2>&1 </dev/null
fi
out=$(mktemp "$dir/out.XXXXXX") err=$(mktemp "$dir/err.XXXXXX")
run_wine "$@" >"$out" 2>"$err"
status=$?
cat "$out"
cat "$err" >&2
rm -f "$out" "$err"
exit $status
