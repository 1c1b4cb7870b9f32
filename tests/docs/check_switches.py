#!/usr/bin/env python3
"""The hand-written docs name every switch of the table of constructions (jgtool switches):
the README's table of switches has a row for it, and the manual has it in its table of
commands and a section of its own. And the prose follows the table: every range of switches
written out ("/R1" to "/R22", `/R15`〜`/R22`, /R1 ～ /R22) names switches the table has, one
that starts at the first switch ends at the last, and a count of them ("22 種類", "22
constructions") is the table's count. So a new row fails here until the prose is brought up to
date.

usage: check_switches.py --bin BUILD_DIR [--root SOURCE_DIR]
"""
import argparse
import os
import re
import subprocess
import sys


def table_rows(jgtool):
    out = subprocess.run([jgtool, "switches"], check=True, capture_output=True, text=True).stdout
    return [line.split("\t") for line in out.splitlines() if line]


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


# Two switches joined by a word or mark of range, each perhaps quoted or behind "w326.exe ".
RANGE = re.compile(r'(?:w326\.exe )?/R(\d+)["`」]?\s*(?:to|～|〜|から|-|–)\s*[「"`]?(?:w326\.exe )?/R(\d+)')
COUNT = re.compile(r"(\d+) ?(?:種類|constructions|switches)")


def first_run_end(numbers, kinds):
    """The last switch of the run of one kind (immediate or page) that the table starts with."""
    end = 0
    while end + 1 < len(numbers) and kinds[end + 1] == kinds[0]:
        end += 1
    return numbers[end]


def prose_problems(name, text, numbers, kinds):
    """What in `text` disagrees with the table whose switch numbers are `numbers`: a range from
    the first switch ends at the last one, or at the end of the first run of one kind (the
    immediate commands "/R1" to "/R9")."""
    problems = []
    first, last = numbers[0], numbers[-1]
    run_end = first_run_end(numbers, kinds)
    for lineno, line in enumerate(text.splitlines(), 1):
        for m in RANGE.finditer(line):
            lo, hi = int(m.group(1)), int(m.group(2))
            where = f"{name}:{lineno}: {m.group(0)!r}"
            if lo not in numbers or hi not in numbers or lo >= hi:
                problems.append(f"{where} is no range of the table's switches")
            elif lo == first and hi not in (last, run_end):
                problems.append(f"{where} ends before the table's last switch /R{last}")
        for m in COUNT.finditer(line):
            if int(m.group(1)) != len(numbers):
                problems.append(f"{name}:{lineno}: {m.group(0)!r}, but the table has "
                                f"{len(numbers)} switches")
    return problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", required=True)
    ap.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", ".."))
    a = ap.parse_args()
    table = table_rows(os.path.join(a.bin, "jgtool"))
    switches = [r[0] for r in table]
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
    numbers = [int(sw[2:]) for sw in switches]
    kinds = [r[1] for r in table]
    for name in ("README.md", os.path.join("docs", "readme.ja.txt"),
                 os.path.join("docs", "manual.ja.md")):
        text = open(os.path.join(a.root, name), encoding="utf-8").read()
        missing += prose_problems(name, text, numbers, kinds)
    for m in missing:
        print("FAIL " + m)
    if not missing:
        print(f"ok   README.md and docs/manual.ja.md name all {len(switches)} switches; the prose "
              "follows the table")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
