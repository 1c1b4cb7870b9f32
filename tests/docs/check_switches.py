#!/usr/bin/env python3
"""The hand-written docs name every switch of the table of constructions (jgtool switches):
the README's table of switches has a row for it, and the manual has it in its table of
commands and a section of its own.

usage: check_switches.py --bin BUILD_DIR [--root SOURCE_DIR]
"""
import argparse
import os
import re
import subprocess
import sys


def table_switches(jgtool):
    out = subprocess.run([jgtool, "switches"], check=True, capture_output=True, text=True).stdout
    return [line.split("\t")[0] for line in out.splitlines() if line]


def readme_rows(text):
    """The switches named in the rows of the README's table under "## The switches"."""
    section = text.split("## The switches", 1)[1].split("\n## ", 1)[0]
    named = set()
    for line in section.splitlines():
        if line.startswith("| \""):
            named.update(re.findall(r'"(/R\d+)[ "]', line.split("|")[1]))
    return named


def manual_names(text):
    rows = set(re.findall(r"^\| `w326\.exe (/R\d+)[ `]", text, re.M))
    sections = set(re.findall(r"^### (/R\d+) ", text, re.M))
    return rows, sections


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", required=True)
    ap.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", ".."))
    a = ap.parse_args()
    switches = table_switches(os.path.join(a.bin, "jgtool"))
    if not switches:
        print("FAIL jgtool switches listed nothing")
        return 1
    readme = open(os.path.join(a.root, "README.md"), encoding="utf-8").read()
    manual = open(os.path.join(a.root, "docs", "manual.ja.md"), encoding="utf-8").read()
    in_readme = readme_rows(readme)
    rows, sections = manual_names(manual)
    missing = []
    for sw in switches:
        if sw not in in_readme:
            missing.append(f"README.md: no row of the table of switches for \"{sw}\"")
        if sw not in rows:
            missing.append(f"docs/manual.ja.md: no row `w326.exe {sw}` in the table of commands")
        if sw not in sections:
            missing.append(f"docs/manual.ja.md: no section \"### {sw} ...\"")
    for m in missing:
        print("FAIL " + m)
    if not missing:
        print(f"ok   README.md and docs/manual.ja.md name all {len(switches)} switches")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
