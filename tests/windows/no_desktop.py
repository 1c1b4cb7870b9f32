#!/usr/bin/env python3
"""w326.exe where no window can be made: started on a desktop of its own whose desktop process
cannot start (Wine's explorer.exe turned off), as in a session without a desktop or with its
desktop heap used up.

  no_desktop.py --build BUILD --arch win64|win32 --native NATIVE_DIR

An immediate command needs no window: its answer is the native build's. A parameter page and the
settings page that cannot be shown close as their close box would (the native console at the end
of its input): the host gets the restoring commands and the settings are kept, never the host's
own records back as the answer. Prints "ok ..." or "FAIL ..." lines; exits 1 when any failed.
"""
import argparse
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
TEMP, DAT = "JWC_TEMP.TXT", "w326.dat"
# (what, arguments): an immediate command, a parameter page, the settings page.
RUNS = [("an immediate command", ["/R9"]), ("a parameter page", ["/R12"]),
        ("the settings page", [])]


def windows_path(path):
    # The prefix maps drive Z: to the root, as every Wine prefix does.
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def folder_files(folder, skip):
    return {n: open(os.path.join(folder, n), "rb").read()
            for n in sorted(os.listdir(folder)) if n != skip}


def run_in(base, name, program, command, stdin=subprocess.DEVNULL, env=None):
    """Runs command (program's path first) in a fresh folder holding program and the sample;
    the result and every file left but the program."""
    folder = os.path.join(base, name, "tool")
    os.makedirs(folder)
    shutil.copy(program, folder)
    shutil.copy(os.path.join(ROOT, "samples", TEMP), folder)
    copied = os.path.join(folder, os.path.basename(program))
    r = subprocess.run([c.replace("{program}", copied) for c in command], cwd=folder,
                       stdin=stdin, capture_output=True, timeout=120, env=env)
    return r, folder_files(folder, os.path.basename(program))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--arch", required=True, choices=["win64", "win32"])
    ap.add_argument("--native", required=True)
    a = ap.parse_args()
    build = os.path.abspath(a.build)
    base = os.path.join(build, "no-desktop")
    shutil.rmtree(base, ignore_errors=True)
    os.makedirs(base)
    runner = [os.path.join(HERE, "wine-run.sh"), os.path.join(build, "wine"), a.arch]
    launch = os.path.join(build, "w326_launch.exe")
    env = dict(os.environ, W326_WINEDLLOVERRIDES="explorer.exe=d")
    sample = open(os.path.join(ROOT, "samples", TEMP), "rb").read()

    failed = 0
    for i, (what, args) in enumerate(RUNS):
        ref, want = run_in(base, f"native-{i}", os.path.join(a.native, "w326"),
                           ["{program}"] + args)
        # A desktop name of this run's own, so that no desktop process of another test serves it.
        desktop = f"w326-none-{os.getpid()}-{i}"
        r, got = run_in(base, f"exe-{i}", os.path.join(build, "w326.exe"),
                        runner + [launch, "--desktop", desktop, "--", "{program}"] + args,
                        env=env)
        problems = []
        if r.returncode != 0:
            problems.append(f"exit {r.returncode}: {r.stderr.decode(errors='replace').strip()}")
        if args and want.get(TEMP) == sample:
            problems.append("the native reference left the host's records (nothing to compare)")
        for name in sorted(set(want) | set(got)):
            if want.get(name) != got.get(name):
                problems.append(f"{name}: {len(got.get(name) or b'')} bytes, the native build's "
                                f"{len(want.get(name) or b'')}" +
                                (" (the host's own records)" if args and got.get(name) == sample
                                 else ""))
        label = f"{what} ({' '.join(args) or 'no switch'}) without a desktop"
        if problems:
            failed += 1
            print(f"FAIL {label}: " + "; ".join(problems))
        else:
            print(f"ok {label}: the native build's files")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
