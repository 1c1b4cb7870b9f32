#!/usr/bin/env python3
"""Runs the read and run cases on both jgtool builds and compares what they give, byte for byte.

  compare_builds.py --native BUILD --windows BUILD --wine WRAPPER CASE_DIR...

Each case folder is prepared twice, as tests/run_case.py prepares it; the native jgtool and
jgtool.exe (through WRAPPER, which runs a Windows program under Wine) then do the same: `dump
JWC_TEMP.TXT` for a read case, `run script.jgs` for a run case. Their standard output, their exit
status and every file left in the folder must be the same, and both must meet what the case
expects where it says so (files/ of a run case, expect.json of a read case). This is how the Windows platform layer
(encodings, line ends, the ANSI code page, file tests and deletion) is held to the POSIX one.
Prints one line per case, "ok NAME" or "FAIL NAME" with the first difference; exits 1 on any
failure.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from run_case import compare_files, prepare_folder, subset_match  # noqa: E402


def prepare(case, kind, work):
    prepare_folder(case, work)
    if kind == "read":
        src = os.path.join(case, "JWC_TEMP.TXT")
        if os.path.exists(src):
            shutil.copy(src, os.path.join(work, "JWC_TEMP.TXT"))


def run(cmd, work):
    # Wine's helper processes may outlive the program: its output goes to files, not pipes.
    with open(os.path.join(work, "..", "stdout"), "wb") as out, \
            open(os.path.join(work, "..", "stderr"), "wb") as err:
        code = subprocess.run(cmd, cwd=work, stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                              timeout=300).returncode
    with open(os.path.join(work, "..", "stdout"), "rb") as f:
        stdout = f.read()
    return code, stdout


def folder_files(work):
    files = {}
    for base, _, names in os.walk(work):
        for name in names:
            path = os.path.join(base, name)
            rel = os.path.relpath(path, work)
            if rel in ("jgtool", "jgtool.exe"):
                continue
            with open(path, "rb") as f:
                files[rel] = f.read()
    return files


def first_difference(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return i
    return min(len(a), len(b))


def compare(case, kind, args):
    results = []
    expected_problems = []
    for build in ("native", "windows"):
        top = tempfile.mkdtemp(prefix="w326-compare-")
        try:
            work = os.path.join(top, "work")
            os.makedirs(work)
            prepare(case, kind, work)
            if build == "native":
                cmd = [os.path.join(args.native, "jgtool")]
            else:
                exe = os.path.join(work, "jgtool.exe")
                shutil.copy(os.path.join(args.windows, "jgtool.exe"), exe)
                cmd = [args.wine, exe]
            if kind == "read":
                cmd += ["dump", "JWC_TEMP.TXT"]
            else:
                cmd += ["run", os.path.join(os.path.abspath(case), "script.jgs")]
            code, stdout = run(cmd, work)
            results.append((code, stdout, folder_files(work)))
            # What the case itself expects, where it says so, holds for both.
            own = []
            compare_files(case, "files", work, own)
            want = os.path.join(case, "expect.json")
            if kind == "read" and os.path.exists(want):
                try:
                    subset_match("$", json.load(open(want, encoding="utf-8")),
                                 json.loads(stdout.decode("utf-8")), own)
                except ValueError as e:
                    own.append(f"the dump is not JSON: {e}")
            expected_problems.extend(f"{build}: {p}" for p in own)
        finally:
            shutil.rmtree(top, ignore_errors=True)
    (c1, o1, f1), (c2, o2, f2) = results
    problems = expected_problems
    if c1 != c2:
        problems.append(f"exit status {c1} native, {c2} windows")
    if o1 != o2:
        at = first_difference(o1, o2)
        problems.append(f"stdout differs at byte {at}: native {o1[at:at + 60]!r}, "
                        f"windows {o2[at:at + 60]!r}")
    for name in sorted(set(f1) | set(f2)):
        if name not in f1 or name not in f2:
            problems.append(f"{name}: left by the {'native' if name in f1 else 'windows'} "
                            "build only")
        elif f1[name] != f2[name]:
            at = first_difference(f1[name], f2[name])
            problems.append(f"{name} differs at byte {at}: native {f1[name][at:at + 40]!r}, "
                            f"windows {f2[name][at:at + 40]!r}")
    return problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--native", required=True)
    ap.add_argument("--windows", required=True)
    ap.add_argument("--wine", required=True)
    ap.add_argument("cases", nargs="+")
    args = ap.parse_args()
    args.native, args.windows = os.path.abspath(args.native), os.path.abspath(args.windows)
    args.wine = os.path.abspath(args.wine)
    failed = 0
    for case in args.cases:
        case = os.path.abspath(case.rstrip("/"))
        kind = os.path.basename(os.path.dirname(case))
        name = f"{kind}/{os.path.basename(case)}"
        problems = compare(case, kind, args)
        if problems:
            failed += 1
            print(f"FAIL {name} (jgtool.exe against jgtool)")
            for p in problems[:5]:
                print("     " + p)
        else:
            print(f"ok   {name} (jgtool.exe against jgtool)")
        sys.stdout.flush()
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
