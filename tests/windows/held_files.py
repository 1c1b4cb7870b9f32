#!/usr/bin/env python3
"""w326.exe meets its two files held by another program, as a virus scanner, an indexer or a
backup tool holds a file it has just seen written.

  held_files.py FILE --build BUILD --arch win64|win32 --native NATIVE_DIR

FILE is JWC_TEMP.TXT or w326.dat. The build's holder (tests/windows/helpers/Holder.cpp) holds it
while it starts the tool with "/R9", under Wine, in four ways:
  read, 300 ms     held without sharing from the moment the tool has cleared the temporaries
                   beside the file (a left one is put there) for 300 ms: the tool's read meets it
  replace, 300 ms  held sharing reading from the start until 300 ms after the tool's temporary of
                   the file appears: the tool's replacement meets it
  read, 5 s / replace, 5 s   the same, held for 5 s
  read, 1.7 s      (w326.dat) held past the reading's retries but free again when the tool saves
Held 300 ms, the answer and the settings come out as the native build writes them (the tool
waited for the file); held 5 s, the tool gives up while the file is still held, nothing is torn,
no temporary is left; and the user's settings are never replaced by the defaults of a run that
could not read them. Prints "ok ..." or "FAIL ..." lines; exits 1 when any case failed.
"""
import argparse
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
TEMP, DAT = "JWC_TEMP.TXT", "w326.dat"
ARGS = ["/R9"]
# Settings the tool reads and writes back in its own form (LF to CR LF, a byte-order mark): a
# save shows. Layer group 2 and layer 5 show in the answer that they were read.
SETTINGS = "".join(f"{v}\n" for v in [50, 50, 2, 5, 0, -1, 100, 1, 0, 2, 100, 10, 2, 0, 10, 2,
                                      0, 10, 2]).encode()
# A temporary of a process that cannot run: the tool removes it at its start, just before it
# reads the file, and its going tells the holder that the read is near.
LEFT_PID = 4000000000


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def windows_path(path):
    # The prefix maps drive Z: to the root, as every Wine prefix does.
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def native_answer(native, work, dat):
    """The native tool's files for the sample and the given settings file (None: none)."""
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    shutil.copy(os.path.join(native, "w326"), work)
    shutil.copy(os.path.join(ROOT, "samples", TEMP), work)
    if dat is not None:
        with open(os.path.join(work, DAT), "wb") as f:
            f.write(dat)
    subprocess.run([os.path.join(work, "w326")] + ARGS, cwd=work, check=True,
                   stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    return read(os.path.join(work, TEMP)), read(os.path.join(work, DAT))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("file", choices=[TEMP, DAT])
    ap.add_argument("--build", required=True)
    ap.add_argument("--arch", required=True, choices=["win64", "win32"])
    ap.add_argument("--native", required=True)
    a = ap.parse_args()
    build = os.path.abspath(a.build)
    base = os.path.join(build, "held-files", a.file)
    shutil.rmtree(base, ignore_errors=True)
    os.makedirs(base)
    runner = [os.path.join(HERE, "wine-run.sh"), os.path.join(build, "wine"), a.arch]
    holder = os.path.join(build, "w326_holder.exe")
    sample = read(os.path.join(ROOT, "samples", TEMP))

    answer, saved = native_answer(a.native, os.path.join(base, "native"), SETTINGS)
    defaults_answer, defaults = native_answer(a.native, os.path.join(base, "native-defaults"),
                                              None)
    if answer == defaults_answer or saved == SETTINGS:
        print("FAIL the reference cannot tell read settings from defaults, or a save from none")
        return 1
    states = {"the host's input": sample, "the answer": answer,
              "the answer of the defaults": defaults_answer, "the settings as given": SETTINGS,
              "the settings as saved": saved, "the defaults": defaults, "absent": None}

    def state(content):
        for name, value in states.items():
            if value == content:
                return name
        return f"torn or other ({len(content)} bytes)"

    # phase, hold in ms, what JWC_TEMP.TXT and w326.dat hold afterwards
    if a.file == TEMP:
        after_5s = ("the host's input", "the settings as saved")
    else:
        after_5s = {"read": ("the answer of the defaults", "the settings as given"),
                    "replace": ("the answer", "the settings as given")}
    cases = []
    for phase in ("read", "replace"):
        cases.append((phase, 300, ("the answer", "the settings as saved")))
        cases.append((phase, 5000, after_5s if a.file == TEMP else after_5s[phase]))
    if a.file == DAT:
        # Reading gives up after some 1.4 s; the save comes at once and may wait 0.6 s more.
        cases.append(("read", 1700, ("the answer of the defaults", "the settings as given")))

    failed = 0
    for phase, hold, (want_temp, want_dat) in cases:
        what = f"{a.file} held {hold} ms while the tool {'reads' if phase == 'read' else 'replaces'} it"
        folder = os.path.join(base, f"{phase}-{hold}", "tool")
        os.makedirs(folder)
        shutil.copy(os.path.join(build, "w326.exe"), folder)
        with open(os.path.join(folder, TEMP), "wb") as f:
            f.write(sample)
        with open(os.path.join(folder, DAT), "wb") as f:
            f.write(SETTINGS)
        if phase == "read":
            left = f"{a.file}.w326-{LEFT_PID}.tmp"
            open(os.path.join(folder, left), "wb").close()
            how = ["--after-gone", left]
        else:
            how = ["--share-read", "--after-made", f"{a.file}.w326-*.tmp"]
        r = subprocess.run(runner + [holder] + how +
                           [a.file, str(hold), "--", windows_path(os.path.join(folder, "w326.exe"))]
                           + ARGS, cwd=folder, capture_output=True, timeout=120)
        out = r.stdout.decode(errors="replace").strip()
        problems = []
        times = {}
        try:
            times = {k: int(v) for k, v in (w.split("=") for w in out.split())}
        except ValueError:
            pass
        if r.returncode != 0 or set(times) != {"trigger", "released", "ended", "exit"}:
            problems.append(f"the holder failed ({r.returncode}): {out} "
                            f"{r.stderr.decode(errors='replace').strip()}")
        else:
            if times["exit"] != 0:
                problems.append(f"exit {times['exit']}")
            # Held 300 ms the tool cannot be done before the file is free; held 5 s it must
            # give up while it is still held.
            if hold == 300 and times["ended"] < times["released"]:
                problems.append("the tool ended before the file was free: it did not wait")
            if hold == 5000 and times["ended"] >= times["released"]:
                problems.append(f"the tool waited for the file ({times['ended']} ms)")
        for name, want in ((TEMP, want_temp), (DAT, want_dat)):
            got = state(read(os.path.join(folder, name)))
            if got != want:
                problems.append(f"{name} is {got}, not {want}")
        left_over = sorted(set(os.listdir(folder)) - {"w326.exe", TEMP, DAT})
        if left_over:
            problems.append(f"left: {left_over}")
        timing = f" (the tool ended after {times['ended']} ms)" if "ended" in times else ""
        if problems:
            failed += 1
            print(f"FAIL {what}: " + "; ".join(problems) + timing)
        else:
            print(f"ok   {what}: {TEMP} is {want_temp}, {DAT} {want_dat}{timing}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
