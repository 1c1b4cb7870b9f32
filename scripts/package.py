#!/usr/bin/env python3
"""Writes the release zips from built executables: the manual as one HTML file with its pictures
inside, the Japanese README.txt and LICENSE.txt in the form Windows users expect (UTF-8 with a
byte-order mark, CR LF), and zips whose bytes depend on their contents alone (fixed times, order
and permissions).

usage: package.py --version V --time EPOCH --pictures DIR --out DIST NAME=EXEDIR [NAME=EXEDIR ...]
  writes DIST/w326-V-NAME.zip for each NAME (win64, win32) and DIST/SHA256SUMS
"""
import argparse
import base64
import hashlib
import html
import os
import re
import subprocess
import sys
import time
import unicodedata
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

PAGE = """<!DOCTYPE html>
<html lang="ja">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{title}</title>
<style>
body {{ font-family: "Yu Gothic UI", "Meiryo", "MS PGothic", sans-serif; line-height: 1.7;
       max-width: 52em; margin: 2em auto; padding: 0 1em; color: #222; }}
h1 {{ border-bottom: 2px solid #246; padding-bottom: .2em; }}
h2 {{ border-left: 6px solid #246; padding-left: .4em; margin-top: 2em; }}
h3 {{ margin-top: 1.6em; }}
table {{ border-collapse: collapse; margin: 1em 0; }}
th, td {{ border: 1px solid #999; padding: .25em .6em; vertical-align: top; }}
th {{ background: #e8eef4; }}
code {{ font-family: Consolas, "MS Gothic", monospace; background: #f2f2f2; padding: 0 .2em; }}
img {{ display: block; width: 640px; max-width: 100%; height: auto; border: 1px solid #ccc; margin: .5em 0; }}
</style>
</head>
<body>
{body}
</body>
</html>
"""


def windows_text(text):
    """UTF-8 with a byte-order mark and CR LF line ends."""
    text = text.replace("\r\n", "\n")
    if not text.endswith("\n"):
        text += "\n"
    return b"\xef\xbb\xbf" + text.replace("\n", "\r\n").encode("utf-8")


def is_japanese(c):
    # Kana, kanji, full-width letters and Japanese punctuation: the characters that sit side by
    # side with no space between them.
    return unicodedata.east_asian_width(c) in ("W", "F", "H")


def is_japanese_mark(c):
    # 、。「」（）〜 and the like: no space on either side of them, whatever stands there.
    return is_japanese(c) and unicodedata.category(c).startswith("P")


# Inline elements cmark-gfm writes inside a paragraph: a soft break's neighbour may be inside one.
INLINE_TAG = re.compile(r"</?(?:code|em|strong|a|del)\b[^>]*>")
ENTITY = re.compile(r"&#?\w+;")


def char_before(html_text, i):
    """The character a reader sees just before position i, or None past the paragraph."""
    while i > 0:
        if html_text[i - 1] == ">":
            start = html_text.rfind("<", 0, i)
            if not INLINE_TAG.fullmatch(html_text, start, i):
                return None
            i = start
        elif html_text[i - 1] == ";":
            m = re.search(r"&#?\w+;$", html_text[max(0, i - 12):i])
            return html.unescape(m.group(0)) if m else ";"
        else:
            return html_text[i - 1]
    return None


def char_after(html_text, i):
    """The character a reader sees just after position i, or None past the paragraph."""
    while i < len(html_text):
        if html_text[i] == "<":
            m = INLINE_TAG.match(html_text, i)
            if not m:
                return None
            i = m.end()
        elif html_text[i] == "&":
            m = ENTITY.match(html_text, i)
            return html.unescape(m.group(0)) if m else "&"
        else:
            return html_text[i]
    return None


def joins(before, after):
    """Whether a soft break between these two characters is dropped. A browser draws it as a
    space; the manual writes none between two Japanese characters nor beside a Japanese mark,
    and one between a Japanese word and a Latin word or a number ("2 点", "w326 は"), so there
    the space stays, as it does between two Latin words."""
    if before is None or after is None:
        return False
    if is_japanese(before) and is_japanese(after):
        return True
    return is_japanese_mark(before) or is_japanese_mark(after)


def markdown_body(markdown_path):
    """The manual's HTML, each soft break (a line end inside a paragraph) kept where the text
    has a space (see joins) and dropped where the line was only wrapped in Japanese text."""
    command = ["cmark-gfm", "-e", "table", markdown_path]
    broken = subprocess.run(command, check=True, capture_output=True).stdout.decode("utf-8")
    # The same page with every soft break written as a space: the two differ exactly at the soft
    # breaks, which neither a code block's line ends nor those between blocks are.
    spaced = subprocess.run(command + ["--nobreaks"], check=True,
                            capture_output=True).stdout.decode("utf-8")
    if len(broken) != len(spaced):
        sys.exit("package: cmark-gfm wrote soft breaks of more than one character")
    dropped = [i for i, c in enumerate(broken)
               if c == "\n" and spaced[i] == " "
               and joins(char_before(broken, i), char_after(broken, i + 1))]
    pieces, start = [], 0
    for i in dropped:
        pieces.append(broken[start:i])
        start = i + 1
    pieces.append(broken[start:])
    return "".join(pieces)


def manual_html(markdown_path, pictures):
    body = markdown_body(markdown_path)

    def inline(m):
        name = html.unescape(m.group(1))
        # The constructions' pictures are made from the build; the screenshots of the window are
        # kept in docs/.
        shots = os.path.join(ROOT, "docs", "screenshots")
        folder = pictures if name.startswith("pictures/") else shots
        path = os.path.join(folder, os.path.basename(name))
        if not os.path.isfile(path):
            sys.exit(f"package: the manual shows {name}, but {path} was not made")
        data = base64.b64encode(open(path, "rb").read()).decode("ascii")
        kind = "image/png" if name.endswith(".png") else "image/svg+xml"
        return f'<img src="data:{kind};base64,{data}"'

    body = re.sub(r'<img src="((?:pictures|screenshots)/[^"]+)"', inline, body)
    title = re.search(r"<h1>(.*?)</h1>", body).group(1)
    return PAGE.format(title=title, body=body.strip())


def write_zip(path, files, epoch):
    """`files`: (name inside the zip, bytes) in the order given; every entry gets the same time
    and permissions, so the zip's bytes follow from the contents alone."""
    stamp = time.gmtime(epoch)[:6]
    stamp = max(stamp, (1980, 1, 1, 0, 0, 0))  # the earliest time a zip can hold
    with zipfile.ZipFile(path, "w") as z:
        for name, data in files:
            info = zipfile.ZipInfo(name, date_time=stamp)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 0  # MS-DOS: no Unix owner or permission bits
            info.external_attr = 0x10 if name.endswith("/") else 0x20  # directory / archive
            z.writestr(info, data, compresslevel=9)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--version", required=True)
    ap.add_argument("--time", type=int, required=True)
    ap.add_argument("--pictures", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("builds", nargs="+")
    a = ap.parse_args()

    manual = manual_html(os.path.join(ROOT, "docs", "manual.ja.md"), a.pictures).encode("utf-8")
    readme = open(os.path.join(ROOT, "docs", "readme.ja.txt"), encoding="utf-8").read()
    readme = windows_text(readme.replace("@VERSION@", a.version))
    license_ = windows_text(open(os.path.join(ROOT, "LICENSE"), encoding="utf-8").read())

    os.makedirs(a.out, exist_ok=True)
    sums = []
    for build in a.builds:
        name, folder = build.split("=", 1)
        files = [("w326/", b"")]
        for exe in ("w326.exe", "jgtool.exe"):
            files.append((f"w326/{exe}", open(os.path.join(folder, exe), "rb").read()))
        files += [("w326/README.txt", readme), ("w326/manual.html", manual),
                  ("w326/LICENSE.txt", license_)]
        zip_name = f"w326-{a.version}-{name}.zip"
        write_zip(os.path.join(a.out, zip_name), files, a.time)
        digest = hashlib.sha256(open(os.path.join(a.out, zip_name), "rb").read()).hexdigest()
        sums.append(f"{digest}  {zip_name}\n")
    with open(os.path.join(a.out, "SHA256SUMS"), "w", newline="\n") as f:
        f.writelines(sums)


if __name__ == "__main__":
    main()
