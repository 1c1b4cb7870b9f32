#!/usr/bin/env python3
"""Runs one data-driven case folder.

  run_case.py read DIR --bin BUILD   jgtool dump of DIR/JWC_TEMP.TXT compared with DIR/expect.json
  run_case.py run  DIR --bin BUILD   jgtool run DIR/script.jgs in a fresh folder
  run_case.py e2e  DIR --bin BUILD   w326 in a fresh folder, as the host runs it

Every kind may have:
  in/          files copied into the fresh folder first (read: JWC_TEMP.TXT may sit in DIR itself)
  generate.py  run with the fresh folder as working directory, to make inputs too big to commit
  prepare.sh   run by bash in the fresh folder after the inputs are in place
read:  expect.json  a subset of the dump: objects are compared key by key (only the keys given),
                    lists element by element and in full length, other values exactly
run:   script.jgs   the script; stdout.txt the exact stdout (empty when absent); stderr.txt the
                    exact stderr (not compared when absent); exit the exact
                    exit status (0 when absent); files/ files that must exist with these bytes;
                    absent names (one a line) that must not exist afterwards
e2e:   args         the arguments, one a line (UTF-8; an empty or missing file: no argument);
                    stdin the console input (empty when absent); folder the name of the tool's
                    folder (default "tool"); expected/ files that must exist with these bytes;
                    absent names that must not exist; exit the exit status (0 when absent);
                    near a tolerance: the expected files are then compared line by line and
                    token by token, numbers within the tolerance, other tokens exactly
Options: --exe NAME picks the tool for e2e (default w326), --runner CMD runs it through CMD
(for example a Wine wrapper), --reference BUILD also runs BUILD's w326 on the same case, whose
written files must be the same bytes (the tolerance of "near" does not hold between builds).
"""
import argparse
import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile


def fail(msg):
    print("FAIL: " + msg)
    sys.exit(1)


def subset_match(path, want, got, problems):
    if isinstance(want, dict):
        if not isinstance(got, dict):
            problems.append(f"{path}: expected an object, got {json.dumps(got)[:200]}")
            return
        for k, v in want.items():
            if k not in got:
                problems.append(f"{path}.{k}: missing")
            else:
                subset_match(f"{path}.{k}", v, got[k], problems)
    elif isinstance(want, list):
        if not isinstance(got, list) or len(got) != len(want):
            problems.append(f"{path}: expected a list of {len(want)}, got "
                            f"{json.dumps(got, ensure_ascii=False)[:300]}")
            return
        for i, (w, g) in enumerate(zip(want, got)):
            subset_match(f"{path}[{i}]", w, g, problems)
    else:
        same = want == got and type(want) is type(got)
        if isinstance(want, (int, float)) and isinstance(got, (int, float)) \
                and not isinstance(want, bool) and not isinstance(got, bool):
            same = float(want) == float(got)
        if not same:
            problems.append(f"{path}: expected {json.dumps(want, ensure_ascii=False)}, "
                            f"got {json.dumps(got, ensure_ascii=False)}")


def prepare_folder(case, work):
    src = os.path.join(case, "in")
    if os.path.isdir(src):
        for name in os.listdir(src):
            s = os.path.join(src, name)
            if os.path.isdir(s):
                shutil.copytree(s, os.path.join(work, name))
            else:
                shutil.copy(s, os.path.join(work, name))
    gen = os.path.join(case, "generate.py")
    if os.path.exists(gen):
        subprocess.run([sys.executable, gen], cwd=work, check=True)
    prep = os.path.join(case, "prepare.sh")
    if os.path.exists(prep):
        subprocess.run(["bash", prep], cwd=work, check=True)


def as_number(token):
    try:
        return float(token)
    except ValueError:
        return None


def near_difference(want, got, tol):
    """The first place where two texts differ by more than tol in a number, or in anything else;
    None when they agree."""
    wl, gl = want.split(b"\n"), got.split(b"\n")
    if len(wl) != len(gl):
        return f"{len(gl)} lines, expected {len(wl)}"
    for no, (w, g) in enumerate(zip(wl, gl), 1):
        wt, gt = w.decode("utf-8", "replace").split(" "), g.decode("utf-8", "replace").split(" ")
        same = len(wt) == len(gt)
        for a, b in zip(wt, gt):
            if a == b:
                continue
            x, y = as_number(a), as_number(b)
            if x is None or y is None or not abs(x - y) <= tol:
                same = False
        if not same:
            return f"line {no}: {g!r}, expected {w!r} (numbers within {tol})"
    return None


def compare_files(case, sub, work, problems):
    exp = os.path.join(case, sub)
    tol = None
    if os.path.exists(os.path.join(case, "near")):
        tol = float(open(os.path.join(case, "near")).read().strip())
    if os.path.isdir(exp):
        for name in sorted(os.listdir(exp)):
            got_path = os.path.join(work, name)
            want = open(os.path.join(exp, name), "rb").read()
            if not os.path.isfile(got_path):
                problems.append(f"{name}: not written")
                continue
            got = open(got_path, "rb").read()
            if tol is not None:
                why = near_difference(want, got, tol)
                if why:
                    problems.append(f"{name}: {why}")
            elif got != want:
                problems.append(f"{name}: differs\n--- expected\n{want!r}\n--- got\n{got!r}")
    absent = os.path.join(case, "absent")
    if os.path.exists(absent):
        for name in open(absent, encoding="utf-8").read().split("\n"):
            if name.strip() and os.path.lexists(os.path.join(work, name.strip())):
                problems.append(f"{name.strip()}: exists but must not")


def read_case(case, args):
    with tempfile.TemporaryDirectory() as work:
        prepare_folder(case, work)
        src = os.path.join(case, "JWC_TEMP.TXT")
        if os.path.exists(src):
            shutil.copy(src, os.path.join(work, "JWC_TEMP.TXT"))
        r = subprocess.run([os.path.join(args.bin, "jgtool"), "dump", "JWC_TEMP.TXT"], cwd=work,
                           capture_output=True, timeout=600)
        if r.returncode != 0:
            fail(f"jgtool dump exited {r.returncode}: {r.stderr.decode(errors='replace')}")
        try:
            got = json.loads(r.stdout.decode("utf-8"))
        except Exception as e:  # noqa: BLE001
            fail(f"dump is not JSON: {e}")
        want = json.load(open(os.path.join(case, "expect.json"), encoding="utf-8"))
        problems = []
        subset_match("$", want, got, problems)
        if problems:
            fail("\n".join(problems[:40]))


def run_case(case, args):
    with tempfile.TemporaryDirectory() as work:
        prepare_folder(case, work)
        script = os.path.join(case, "script.jgs")
        r = subprocess.run([os.path.join(args.bin, "jgtool"), "run", script], cwd=work,
                           capture_output=True, timeout=600)
        problems = []
        want_exit = 0
        if os.path.exists(os.path.join(case, "exit")):
            want_exit = int(open(os.path.join(case, "exit")).read().strip())
        if r.returncode != want_exit:
            problems.append(f"exit {r.returncode}, expected {want_exit}; stderr: "
                            f"{r.stderr.decode(errors='replace')}")
        out = os.path.join(case, "stdout.txt")
        want = open(out, "rb").read() if os.path.exists(out) else b""
        if r.stdout != want:
            problems.append("stdout differs\n--- expected\n" + want.decode("utf-8", "replace") +
                            "--- got\n" + r.stdout.decode("utf-8", "replace"))
        err = os.path.join(case, "stderr.txt")
        if os.path.exists(err) and r.stderr != open(err, "rb").read():
            problems.append("stderr differs\n--- expected\n" +
                            open(err, "rb").read().decode("utf-8", "replace") +
                            "--- got\n" + r.stderr.decode("utf-8", "replace"))
        compare_files(case, "files", work, problems)
        if problems:
            fail("\n".join(problems))


def folder_files(work, exe):
    files = {}
    for base, _, names in os.walk(work):
        for name in names:
            path = os.path.join(base, name)
            if path != exe:
                files[os.path.relpath(path, work)] = open(path, "rb").read()
    return files


def e2e_run(case, bin_dir, exe_name, runner):
    """Runs the tool of bin_dir on the case in a fresh folder; its result, the folder's files
    (the tool itself left out) and the problems against what the case expects."""
    with tempfile.TemporaryDirectory() as top:
        folder = "tool"
        if os.path.exists(os.path.join(case, "folder")):
            folder = open(os.path.join(case, "folder"), encoding="utf-8").read().strip()
        work = os.path.join(top, folder)
        os.makedirs(work)
        exe = os.path.join(work, os.path.basename(exe_name))
        shutil.copy(os.path.join(bin_dir, exe_name), exe)
        prepare_folder(case, work)
        argv = []
        if os.path.exists(os.path.join(case, "args")):
            argv = [a for a in open(os.path.join(case, "args"), encoding="utf-8").read()
                    .split("\n") if a != ""]
        stdin = b""
        if os.path.exists(os.path.join(case, "stdin")):
            stdin = open(os.path.join(case, "stdin"), "rb").read()
        cmd = (shlex.split(runner) if runner else []) + [exe] + argv
        r = subprocess.run(cmd, cwd=top, input=stdin, capture_output=True, timeout=300)
        problems = []
        want_exit = 0
        if os.path.exists(os.path.join(case, "exit")):
            want_exit = int(open(os.path.join(case, "exit")).read().strip())
        if r.returncode != want_exit:
            problems.append(f"exit {r.returncode}, expected {want_exit}; stderr: "
                            f"{r.stderr.decode(errors='replace')}")
        compare_files(case, "expected", work, problems)
        return folder_files(work, exe), problems


def e2e_case(case, args):
    files, problems = e2e_run(case, args.bin, args.exe, args.runner)
    if args.reference:
        ref, _ = e2e_run(case, args.reference, "w326", "")
        for name in sorted(set(files) | set(ref)):
            if files.get(name) != ref.get(name):
                problems.append(f"{name}: not the same bytes as the reference build's")
    if problems:
        fail("\n".join(problems))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("kind", choices=["read", "run", "e2e"])
    ap.add_argument("case")
    ap.add_argument("--bin", required=True)
    ap.add_argument("--exe", default="w326")
    ap.add_argument("--runner", default="")
    ap.add_argument("--reference", default="")
    args = ap.parse_args()
    {"read": read_case, "run": run_case, "e2e": e2e_case}[args.kind](args.case, args)
    print("ok")


if __name__ == "__main__":
    main()
