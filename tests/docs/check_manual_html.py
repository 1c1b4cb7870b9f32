#!/usr/bin/env python3
"""manual.html shows no space where the source's line was only wrapped in Japanese text: a
browser draws a line end between two Japanese characters as a space, so the packaging drops
those soft breaks (scripts/package.py). Checked on the text a reader sees:

  check_manual_html.py                 the manual made from docs/manual.ja.md as the release
                                       makes it, and a table of small sources
  check_manual_html.py --html FILE     a finished manual.html (the release test's)
"""
import argparse
import html.parser
import importlib
import os
import re
import sys
import tempfile
import unicodedata

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
INLINE = {"code", "em", "strong", "a", "del"}
BOLD_END = "\x01"
# Spaces the text has on purpose: Windows' own name of the feature.
NAMES = ["コントロールされたフォルダー アクセス"]


def japanese(c):
    return unicodedata.east_asian_width(c) in ("W", "F", "H") and not c.isspace()


class Text(html.parser.HTMLParser):
    """The text of the page as a reader sees it: inline elements run on, any other element ends
    a run (whitespace there is not drawn), the contents of <pre> are left out."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.runs, self.pre = [""], 0

    def handle_starttag(self, tag, attrs):
        if tag == "pre":
            self.pre += 1
        if tag not in INLINE:
            self.runs.append("")

    def handle_endtag(self, tag):
        if tag == "pre":
            self.pre -= 1
        if tag not in INLINE:
            self.runs.append("")
        elif tag == "strong" and not self.pre:
            # A bold lead-in ending in 。 needs a space after it, or Markdown does not close the
            # bold: that space is written on purpose.
            self.runs[-1] += BOLD_END

    def handle_data(self, data):
        if not self.pre:
            self.runs[-1] += data


def runs_of(page):
    parser = Text()
    parser.feed(page)
    parser.close()
    # Whitespace collapses to one space, as a browser draws it.
    return [re.sub(r"[ \t\r\n]+", " ", r) for r in parser.runs]


def stray_spaces(page):
    """Every space drawn between two Japanese characters, with the words around it."""
    found = []
    for run in runs_of(page):
        for name in NAMES:
            run = run.replace(name, name.replace(" ", "_"))
        for m in re.finditer(" ", run):
            i = m.start()
            if 0 < i < len(run) - 1 and japanese(run[i - 1]) and japanese(run[i + 1]):
                found.append(run[max(0, i - 12):i + 13])
    return found


def load_package():
    """scripts/package.py as a module: the very code the release makes the manual with."""
    sys.path.insert(0, os.path.join(ROOT, "scripts"))
    try:
        return importlib.import_module("package")
    finally:
        sys.path.pop(0)


# (source, what a reader sees of its first paragraph or list, or None for a code block's text,
# which must keep its line ends). The manual's own spacing: none between Japanese characters or
# beside a Japanese mark, one between a Japanese word and a Latin word or a number.
CASES = [
    ("作図した線は\nすべて色 9 です。\n", "作図した線はすべて色 9 です。"),
    ("値を入力して「ＯＫ」\nを押します。\n", "値を入力して「ＯＫ」を押します。"),
    ("確かめてください。\n`/R5` は線を選びます。\n", "確かめてください。/R5 は線を選びます。"),
    ("ファイル `JWC_TEMP.TXT`\nと設定ファイル\n", "ファイル JWC_TEMP.TXT と設定ファイル"),
    ("偏平率が 1\nなら円です。\n", "偏平率が 1 なら円です。"),
    ("座標の\n15 桁で区別します。\n", "座標の 15 桁で区別します。"),
    ("The host writes\nthe file.\n", "The host writes the file."),
    ("**ブロックを解除**\nします。\n", "ブロックを解除します。"),
    ("選んだ `/R17`\nを使って\nください。\n", "選んだ /R17 を使ってください。"),
    ("- 一行目の項目が\n  続きます\n- 次の項目\n", "一行目の項目が続きます"),
]
CODE_CASE = "```\n日本語の\n行です\n```\n"


def check_cases(package):
    failed = []
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "case.md")
        for text, want in CASES:
            with open(source, "w", encoding="utf-8") as f:
                f.write(text)
            page = package.markdown_body(source)
            got = next(r.strip() for r in runs_of(page) if r.strip()).replace(BOLD_END, "")
            if got != want:
                failed.append(f"{text!r} reads {got!r}, not {want!r}")
        with open(source, "w", encoding="utf-8") as f:
            f.write(CODE_CASE)
        page = package.markdown_body(source)
        if "日本語の\n行です" not in page:
            failed.append(f"a code block lost its line end: {page!r}")
    return failed


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--html", help="a finished manual.html")
    a = ap.parse_args()
    failed = []
    if a.html:
        page = open(a.html, encoding="utf-8").read()
        what = a.html
    else:
        package = load_package()
        page = package.markdown_body(os.path.join(ROOT, "docs", "manual.ja.md"))
        what = "the manual made from docs/manual.ja.md"
        failed += check_cases(package)
    spaces = stray_spaces(page)
    failed += [f"{what}: a space between two Japanese characters: {s!r}" for s in spaces]
    for f in failed:
        print("FAIL " + f)
    if not failed:
        print(f"ok   {what}: no space between two Japanese characters")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
