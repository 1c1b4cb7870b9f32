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
Options: --suffix SUFFIX is added to the programs' names (.exe), --runner CMD runs them through
CMD (a Wine wrapper), --reference BUILD runs the case with that build's programs as well: both
runs must give the same exit status, stdout and files, byte for byte (how a Windows build is held
to the native one; the tolerance of "near" does not hold between builds). With a runner and a
reference, an e2e case for which the reference shows its window (prints it on the console) is
skipped (exit status 77): the tool under test would wait in its window.
"""
import argparse
import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile


SKIPPED = 77  # the exit status of a case that cannot run here (CTest's SKIP_RETURN_CODE)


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


def folder_files(work, skip):
    files = {}
    for base, _, names in os.walk(work):
        for name in names:
            path = os.path.join(base, name)
            rel = os.path.relpath(path, work)
            if rel not in skip:
                with open(path, "rb") as f:
                    files[rel] = f.read()
    return files


def exit_problem(case, r, problems):
    want_exit = 0
    if os.path.exists(os.path.join(case, "exit")):
        want_exit = int(open(os.path.join(case, "exit")).read().strip())
    if r.returncode != want_exit:
        problems.append(f"exit {r.returncode}, expected {want_exit}; stderr: "
                        f"{r.stderr.decode(errors='replace')}")


def read_case(case, work, tool):
    prepare_folder(case, work)
    src = os.path.join(case, "JWC_TEMP.TXT")
    if os.path.exists(src):
        shutil.copy(src, os.path.join(work, "JWC_TEMP.TXT"))
    r = subprocess.run(tool + ["dump", "JWC_TEMP.TXT"], cwd=work, capture_output=True,
                       timeout=600)
    if r.returncode != 0:
        return r, [f"jgtool dump exited {r.returncode}: {r.stderr.decode(errors='replace')}"]
    try:
        got = json.loads(r.stdout.decode("utf-8"))
    except Exception as e:  # noqa: BLE001
        return r, [f"dump is not JSON: {e}"]
    want = json.load(open(os.path.join(case, "expect.json"), encoding="utf-8"))
    problems = []
    subset_match("$", want, got, problems)
    return r, problems[:40]


def run_case(case, work, tool):
    prepare_folder(case, work)
    script = os.path.join(case, "script.jgs")
    r = subprocess.run(tool + ["run", script], cwd=work, capture_output=True, timeout=600)
    problems = []
    exit_problem(case, r, problems)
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
    return r, problems


def e2e_case(case, work, tool):
    prepare_folder(case, work)
    argv = []
    if os.path.exists(os.path.join(case, "args")):
        argv = [a for a in open(os.path.join(case, "args"), encoding="utf-8").read()
                .split("\n") if a != ""]
    stdin = b""
    if os.path.exists(os.path.join(case, "stdin")):
        stdin = open(os.path.join(case, "stdin"), "rb").read()
    r = subprocess.run(tool + argv, cwd=os.path.dirname(work), input=stdin,
                       capture_output=True, timeout=300)
    problems = []
    exit_problem(case, r, problems)
    compare_files(case, "expected", work, problems)
    return r, problems


def execute(kind, case, bin_dir, suffix, runner):
    """Runs the case once in a fresh folder: the result, the case's own problems, and every
    file left in the folder but the program."""
    name = ("w326" if kind == "e2e" else "jgtool") + suffix
    with tempfile.TemporaryDirectory() as top:
        work = top
        if kind == "e2e":
            folder = "tool"
            if os.path.exists(os.path.join(case, "folder")):
                folder = open(os.path.join(case, "folder"), encoding="utf-8").read().strip()
            work = os.path.join(top, folder)
            os.makedirs(work)
            # The tool finds its folder from its own name, as the host starts it.
            program = os.path.join(work, name)
            shutil.copy(os.path.join(bin_dir, name), program)
        else:
            program = os.path.join(bin_dir, name)
        tool = (shlex.split(runner) if runner else []) + [program]
        r, problems = {"read": read_case, "run": run_case, "e2e": e2e_case}[kind](case, work, tool)
        return r, problems, folder_files(work, {name})


def first_difference(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return i
    return min(len(a), len(b))


def differences(got, ref):
    """What differs between two runs of a case: exit status, stdout, the files left."""
    (r1, f1), (r2, f2) = got, ref
    problems = []
    if r1.returncode != r2.returncode:
        problems.append(f"exit status {r1.returncode}, the reference's {r2.returncode}")
    if r1.stdout != r2.stdout:
        at = first_difference(r1.stdout, r2.stdout)
        problems.append(f"stdout differs at byte {at}: {r1.stdout[at:at + 60]!r}, "
                        f"the reference's {r2.stdout[at:at + 60]!r}")
    for name in sorted(set(f1) | set(f2)):
        if name not in f1 or name not in f2:
            problems.append(f"{name}: left by {'this run' if name in f1 else 'the reference'} "
                            "only")
        elif f1[name] != f2[name]:
            at = first_difference(f1[name], f2[name])
            problems.append(f"{name} differs at byte {at}: {f1[name][at:at + 40]!r}, "
                            f"the reference's {f2[name][at:at + 40]!r}")
    return problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("kind", choices=["read", "run", "e2e"])
    ap.add_argument("case")
    ap.add_argument("--bin", required=True)
    ap.add_argument("--suffix", default="")
    ap.add_argument("--runner", default="")
    ap.add_argument("--reference", default="")
    args = ap.parse_args()
    case = os.path.abspath(args.case)
    if args.reference:
        ref, ref_problems, ref_files = execute(args.kind, case, os.path.abspath(args.reference),
                                               "", "")
        # The reference's console prints the window exactly when the window is shown: then the
        # tool under test would wait in its window, which only the window sessions drive.
        if args.kind == "e2e" and args.runner and ref.stdout:
            print("skipped: these arguments show the window, which waits for input")
            sys.exit(SKIPPED)
    r, problems, files = execute(args.kind, case, os.path.abspath(args.bin), args.suffix,
                                 args.runner)
    if args.reference:
        problems += [f"reference: {p}" for p in ref_problems]
        problems += differences((r, files), (ref, ref_files))
    if problems:
        fail("\n".join(problems))
    print("ok")


if __name__ == "__main__":
    main()
