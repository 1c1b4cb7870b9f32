#!/usr/bin/env bash
# The resources of w326.exe: the icon (type 3, its group 14), the version (16) naming the tool
# and its copyright, and the manifest (24) asking for visual styles and per-monitor DPI.
#   check_resources.sh OBJDUMP EXE
set -uo pipefail
objdump=$1 exe=$2
types=$("$objdump" -p "$exe" |
  sed -n '/The .rsrc Resource Directory section/,$p' |
  sed -n 's/^[0-9a-f]*   Entry: ID: 0x0*\([0-9a-f]*\),.*/\1/p' | tr '\n' ' ')
if [ "$types" != "3 e 10 18 " ]; then
  echo "FAIL the resource types are '$types', not icon, version and manifest"
  exit 1
fi
python3 - "$exe" <<'PY' || { echo "FAIL the version does not name the tool"; exit 1; }
import sys
data = open(sys.argv[1], "rb").read()
key = "FileDescription".encode("utf-16-le")
at = data.find(key)
sys.exit(0 if at >= 0 and "w326 - 補助線の作図".encode("utf-16-le") in data[at:at + 80] else 1)
PY
python3 - "$exe" <<'PY' || { echo "FAIL the version names no copyright"; exit 1; }
import sys
data = open(sys.argv[1], "rb").read()
key = "LegalCopyright\0".encode("utf-16-le")
at = data.find(key)
sys.exit(0 if at >= 0 and "Copyright (c) ".encode("utf-16-le") in data[at:at + 80] else 1)
PY
manifest=$(python3 -c 'import sys; print(open(sys.argv[1], "rb").read().decode("latin-1"))' "$exe")
if [[ "$manifest" != *PerMonitorV2* || "$manifest" != *Microsoft.Windows.Common-Controls* ]]; then
  echo "FAIL the manifest asks for neither visual styles nor per-monitor DPI"
  exit 1
fi
echo "ok icon, version and manifest"
