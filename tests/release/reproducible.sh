#!/usr/bin/env bash
# The release is reproducible: two fresh clones of the same commit, in folders of different
# names, package it at different moments, and every file of dist/ is the same, byte for byte.
# Then the zips are what they should be: one folder w326/ with the five files, the executables
# stripped, terminal-server and large-address aware and with their version and manifest,
# README.txt and LICENSE.txt in UTF-8 with a byte-order mark and CR LF, README.txt and the manual
# saying how to unblock the download and where to put the tool, the manual with every picture
# inside and no space drawn where a line was wrapped in Japanese, and SHA256SUMS that checks.
# Skips (exit 0) only when the MinGW-w64 compilers are missing.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
for c in x86_64-w64-mingw32-g++-posix i686-w64-mingw32-g++-posix; do
  command -v "$c" >/dev/null || { echo "reproducible: skipped: $c is missing"; exit 0; }
done
T=$(mktemp -d "${TMPDIR:-/tmp}/w326release.XXXXXX")
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL $*"; exit 1; }

git clone -q "$ROOT" "$T/a" || fail "clone a"
git clone -q "$ROOT" "$T/second-clone" || fail "clone b"
(cd "$T/a" && scripts/package.sh >"$T/a.log" 2>&1) &
sleep 2  # the second run starts later, so a clock that leaked into a file would show
(cd "$T/second-clone" && scripts/package.sh >"$T/b.log" 2>&1) &
wait %1 || { cat "$T/a.log"; fail "package.sh in the first clone"; }
wait %2 || { cat "$T/b.log"; fail "package.sh in the second clone"; }

version=$(sed -n 's/^project(w326 VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")
a=$T/a/dist
b=$T/second-clone/dist
[ "$(ls "$a")" = "$(printf '%s\n' SHA256SUMS "w326-$version-win32.zip" "w326-$version-win64.zip")" ] ||
  fail "dist/ holds: $(ls "$a" | tr '\n' ' ')"
for f in $(ls "$a"); do
  cmp -s "$a/$f" "$b/$f" || fail "$f differs between the two clones"
done
echo "ok   both clones give the same bytes: $(ls "$a" | tr '\n' ' ')"
(cd "$a" && sha256sum -c --quiet SHA256SUMS) || fail "SHA256SUMS does not check"

python3 - "$a" "$version" <<'PY' || exit 1
import re, sys, zipfile
dist, version = sys.argv[1], sys.argv[2]
want = ["w326/", "w326/w326.exe", "w326/jgtool.exe", "w326/README.txt", "w326/manual.html",
        "w326/LICENSE.txt"]
for arch, machine in (("win64", 0x8664), ("win32", 0x14C)):
    z = zipfile.ZipFile(f"{dist}/w326-{version}-{arch}.zip")
    names = z.namelist()
    assert names == want, f"{arch}: {names}"
    for exe in ("w326.exe", "jgtool.exe"):
        data = z.read("w326/" + exe)
        pe = int.from_bytes(data[0x3C:0x40], "little")
        assert data[pe:pe + 4] == b"PE\0\0", f"{arch} {exe}: not a PE file"
        got = int.from_bytes(data[pe + 4:pe + 6], "little")
        assert got == machine, f"{arch} {exe}: machine {got:#x}"
        # Stripped: the debug information stays in the build tree, which the file names.
        assert b".debug_info" not in data, f"{arch} {exe}: debug information inside"
        assert f"{exe}.debug\0".encode() in data, f"{arch} {exe}: no link to {exe}.debug"
    for text in ("README.txt", "LICENSE.txt"):
        data = z.read("w326/" + text)
        assert data.startswith(b"\xef\xbb\xbf"), f"{text}: no byte-order mark"
        assert b"\n" not in data.replace(b"\r\n", b""), f"{text}: a line end that is not CR LF"
        data.decode("utf-8")
    readme = z.read("w326/README.txt").decode("utf-8")
    assert "manual.html" in readme and version in readme, "README.txt: no version or manual"
    manual = z.read("w326/manual.html").decode("utf-8")
    # The download comes with the Mark of the Web: both say how to unblock it, what SmartScreen
    # shows, which folders to avoid and that a scanner may need an exception.
    for text, words in (("README.txt", readme), ("manual.html", manual)):
        for what in ("ブロックの解除", "SmartScreen", "Program Files", "ドキュメント", "デスクトップ",
                     "OneDrive", "除外"):
            assert what in words, f"{text}: says nothing of {what}"
    assert 'src="pictures/' not in manual and 'src="screenshots/' not in manual, \
        "manual.html: a picture left outside"
    assert '<img src="data:image/png;base64,' in manual, "manual.html: no screenshot of a page"
    for n in range(1, 18):
        assert f"/R{n}" in manual, f"manual.html: /R{n} is not described"
    shown = len(re.findall(r'<img src="data:image/svg\+xml;base64,', manual))
    assert shown >= 17, f"manual.html: {shown} pictures inside"
print("ok   both zips: one folder w326/ with the five files; texts and pictures as they should be")
PY

# What is inside the zips, as a user gets it: the executables' header flags and resources, and
# the manual's text.
python3 - "$a" "$version" "$T/unzipped" <<'PY' || exit 1
import os, sys, zipfile
dist, version, out = sys.argv[1:]
for arch in ("win64", "win32"):
    with zipfile.ZipFile(f"{dist}/w326-{version}-{arch}.zip") as z:
        z.extractall(os.path.join(out, arch))
PY
python3 "$ROOT/tests/windows/check_pe_headers.py" --version "$version" \
  "$T"/unzipped/win{64,32}/w326/{w326,jgtool}.exe || fail "the executables in the zips"
python3 "$ROOT/tests/docs/check_manual_html.py" --html "$T/unzipped/win64/w326/manual.html" ||
  fail "manual.html in the zip"
cmp -s "$T"/unzipped/win{64,32}/w326/manual.html || fail "the two zips' manuals differ"
