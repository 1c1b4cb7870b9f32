#!/usr/bin/env python3
"""Proves that the tool replaces its two files whole or not at all.

  crash_safe.py kills --bin BUILD --shim LIB
      Kills the native tool (through the preloaded KillShim) at every write to a file of a run
      with an answer of more than 1 MB and a settings file, and just before and just after each
      rename; after each kill the next run must leave no temporary behind.
  crash_safe.py failures --bin BUILD [--exe NAME --runner CMD] [--shim LIB]
      Saves that fail (a file-size limit, a folder or a read-only file in the file's place, a
      folder that takes no new file; natively with the shim, a flush that fails) leave exactly
      the outcome below and touch nothing else.
      Natively, as root, the tool runs as the user nobody, as permissions bind only others.
  crash_safe.py random-kills --bin BUILD [--exe NAME --runner CMD] [--count N]
      Kills the tool at N random moments of writing its answer, each once a random share of it
      is written; the next run must leave no temporary behind.

What a kill or a failure may leave: JWC_TEMP.TXT is the host's input or the complete answer
(or, after a failed save, no file, when it could be deleted); w326.dat is the old file or the
complete new one. The last line of the output is "N passed, N failed".
"""
import argparse
import errno
import os
import random
import shlex
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

TEMP, DAT = "JWC_TEMP.TXT", "w326.dat"
SAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "samples", TEMP)

# Five lines with points at a step that gives each the most points, 10000: some 1.9 MB of
# points in the ANSI code page, from a switch that runs without the window.
BIG_ARGS = ["/R17", "0.0001"]
BIG_INPUT = (b"hk 0\r\nlg2\r\nly5\r\nlc1\r\nlt1\r\nlw0\r\n100 100 160 180.123456\r\n"
             b"-5000 3 7000.5 9000.25\r\n1.5 2.5 3.5 4.5\r\n0 0 123456.789 98765.4321\r\n"
             b"-1 -1 -1000.3 -2000.7\r\n")
# The settings the tool would write itself, plus a line of its own: the tool never writes that
# line, so the old file and the new one always differ.
OLD_DAT = ("\ufeff" + "\r\n".join(["50", "50", "-1", "-1", "0", "-1", "100", "1", "0", "2",
                                   "100", "10", "2", "0", "10", "2", "0", "10", "2", "old"])
           + "\r\n").encode("utf-8")

results = {"passed": 0, "failed": 0}


def check(ok, what):
    results["passed" if ok else "failed"] += 1
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    return ok


def temporaries(folder):
    return sorted(n for n in os.listdir(folder) if ".w326-" in n and n.endswith(".tmp"))


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except IsADirectoryError:
        return "folder"
    except FileNotFoundError:
        return None


def snapshot(folder):
    """Every name below `folder` with its kind, mode and content."""
    out = {}
    for root, dirs, files in os.walk(folder):
        for name in dirs + files:
            p = os.path.join(root, name)
            st = os.lstat(p)
            out[os.path.relpath(p, folder)] = (stat.S_IFMT(st.st_mode), stat.S_IMODE(st.st_mode),
                                               None if stat.S_ISDIR(st.st_mode) else read(p))
    return out


class Tool:
    def __init__(self, args):
        self.bin, self.exe = args.bin, args.exe
        self.runner = shlex.split(args.runner) if args.runner else []
        self.wine = bool(self.runner)

    def folder(self, base, name, temp, dat):
        d = os.path.join(base, name)
        os.makedirs(d)
        shutil.copy(os.path.join(self.bin, self.exe), d)
        for file, content in ((TEMP, temp), (DAT, dat)):
            if content is not None:
                with open(os.path.join(d, file), "wb") as f:
                    f.write(content)
        return d

    def start(self, d, args, env=None, preexec=None):
        return subprocess.Popen(self.runner + [os.path.join(d, self.exe)] + args, cwd=d,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, env=env, preexec_fn=preexec)

    def run(self, d, args, env=None, preexec=None):
        return self.start(d, args, env, preexec).wait(timeout=120)


def with_env(**extra):
    env = dict(os.environ)
    env.update(extra)
    return env


# ---- kills at every write and around every rename (native, through the shim) ----

def kills(tool, base, shim):
    ref = tool.folder(base, "reference", BIG_INPUT, OLD_DAT)
    count = os.path.join(base, "count")
    rc = tool.run(ref, BIG_ARGS, with_env(LD_PRELOAD=shim, W326_COUNT=count))
    answer, new_dat = read(os.path.join(ref, TEMP)), read(os.path.join(ref, DAT))
    writes, renames = map(int, open(count).read().split())
    if not check(rc == 0 and len(answer) >= 1 << 20 and renames == 2 and writes > 2,
                 f"reference run: {len(answer)} bytes of answer in {writes} writes, "
                 f"{renames} renames"):
        return
    # The exchange file is written first, the settings (one write) last.
    cases = [(f"write {k} of {writes} cut in half", {"W326_KILL_WRITE": str(k)},
              answer if k == writes else BIG_INPUT, OLD_DAT, True) for k in range(1, writes + 1)]
    cases += [("just before the rename of the answer", {"W326_KILL_RENAME": "1:before"},
               BIG_INPUT, OLD_DAT, True),
              ("just after the rename of the answer", {"W326_KILL_RENAME": "1:after"},
               answer, OLD_DAT, False),
              ("just before the rename of the settings", {"W326_KILL_RENAME": "2:before"},
               answer, OLD_DAT, True),
              ("just after the rename of the settings", {"W326_KILL_RENAME": "2:after"},
               answer, new_dat, False)]
    for n, (what, env, want_temp, want_dat, left) in enumerate(cases):
        d = tool.folder(base, f"kill-{n}", BIG_INPUT, OLD_DAT)
        rc = tool.run(d, BIG_ARGS, with_env(LD_PRELOAD=shim, **env))
        got_temp, got_dat, temps = read(os.path.join(d, TEMP)), read(os.path.join(d, DAT)), \
            temporaries(d)
        problems = []
        if rc != -signal.SIGKILL:
            problems.append(f"exit {rc}, not killed")
        if got_temp != want_temp:
            problems.append("JWC_TEMP.TXT is " + ("the input" if got_temp == BIG_INPUT else
                            "the answer" if got_temp == answer else f"torn ({len(got_temp or '')} "
                            "bytes)"))
        if got_dat != want_dat:
            problems.append("w326.dat is " + ("the old file" if got_dat == OLD_DAT else
                            "the new file" if got_dat == new_dat else "torn"))
        if bool(temps) != left:
            problems.append(f"temporaries after the kill: {temps}")
        # The next run clears the temporary away and saves as usual.
        rc = tool.run(d, BIG_ARGS)
        if rc != 0 or temporaries(d):
            problems.append(f"the next run: exit {rc}, left {temporaries(d)}")
        if got_temp == BIG_INPUT and read(os.path.join(d, TEMP)) != answer:
            problems.append("the next run's answer is not the complete answer")
        check(not problems, f"killed at {what}" + (": " + "; ".join(problems) if problems else ""))
        shutil.rmtree(d)


# ---- failed saves ----

def nobody():
    """The user to run as when this process is root: permissions bind only others."""
    if os.geteuid() != 0:
        return None
    import pwd
    return pwd.getpwnam("nobody")


def failures(tool, base, shim):
    small = open(SAMPLE, "rb").read()
    ref = tool.folder(base, "reference", small, OLD_DAT)
    if not check(tool.run(ref, ["/R9"]) == 0, "reference run"):
        return
    answer, new_dat = read(os.path.join(ref, TEMP)), read(os.path.join(ref, DAT))
    between = (len(answer) + len(new_dat)) // 2
    check(len(answer) < between < len(new_dat), f"the answer ({len(answer)} bytes) is smaller "
          f"than the settings ({len(new_dat)} bytes)")
    user = None if tool.wine else nobody()

    def folder_at(name):
        def setup(d):
            os.remove(os.path.join(d, name))
            os.makedirs(os.path.join(d, name))
            with open(os.path.join(d, name, "inside.txt"), "wb") as f:
                f.write(b"the host's\r\n")
        return setup

    def read_only(name):
        return lambda d: os.chmod(os.path.join(d, name), 0o444)

    def modes(d):
        os.chmod(os.path.join(d, TEMP), 0o640)
        os.chmod(os.path.join(d, DAT), 0o600)

    def closed_folder(d):
        # Natively a folder without write permission. Under Wine the tool then shows its one
        # message, which only a display can answer: the window session unwritable-folder runs
        # it there, in a folder marked immutable (Wine runs as root and passes every permission).
        if tool.wine:
            raise Unsupported("the tool shows its message there: sessions/unwritable-folder.sh")
        os.chmod(d, 0o555)

    # name, set-up, file-size limit, JWC_TEMP.TXT after (native, Wine), w326.dat after, and the
    # shim's failing flush (the answer is flushed first, the settings second)
    table = [
        ("a file-size limit below the answer", None, 20, ("absent", "absent"), "old", None),
        ("a file-size limit below the settings", None, between, ("answer", "answer"), "old",
         None),
        ("a folder in place of JWC_TEMP.TXT", folder_at(TEMP), None, ("folder", "folder"), "new",
         None),
        ("a folder in place of w326.dat", folder_at(DAT), None, ("answer", "answer"), "folder",
         None),
        # A read-only file is not replaced; deleting it, as a failed answer is, Windows refuses.
        ("a read-only JWC_TEMP.TXT", read_only(TEMP), None, ("absent", "input"), "new", None),
        ("a read-only w326.dat", read_only(DAT), None, ("answer", "answer"), "old", None),
        ("a folder that takes no new file", closed_folder, None, ("input", "input"), "old", None),
    ]
    if not tool.wine:
        table.append(("files with permission bits of their own", modes, None,
                      ("answer", "answer"), "new", None))
    if not tool.wine and shim:
        table += [
            ("a failing flush of the answer", None, None, ("absent",) * 2, "new",
             f"1:{errno.EIO}"),
            ("a failing flush of the settings", None, None, ("answer",) * 2, "old",
             f"2:{errno.EIO}"),
            # A file system with nothing to flush says so; the files are saved as usual.
            ("a file system that flushes nothing", None, None, ("answer",) * 2, "new",
             f"0:{errno.EINVAL}"),
        ]
    states = {"input": small, "answer": answer, "old": OLD_DAT, "new": new_dat, "absent": None,
              "folder": "folder"}
    def state_of(content):
        for k, v in states.items():
            if v == content:
                return k
        return f"torn ({len(content)} bytes)"

    for n, (what, setup, limit, temp_after, dat_after, fail_fsync) in enumerate(table):
        d = tool.folder(base, f"fail-{n}", small, OLD_DAT)
        if user:
            for p in [d] + [os.path.join(d, x) for x in os.listdir(d)]:
                os.chown(p, user.pw_uid, user.pw_gid)
        try:
            if setup:
                setup(d)
        except Unsupported as e:
            print(f"skip {what}: {e}")
            continue
        before = snapshot(d)

        def limits(limit=limit):
            if limit is not None:
                import resource
                # Ignored, the signal leaves the write to fail, as a full disk makes it.
                signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
                resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
            if user:
                os.setgroups([])
                os.setgid(user.pw_gid)
                os.setuid(user.pw_uid)

        env = with_env(LD_PRELOAD=shim, W326_FAIL_FSYNC=fail_fsync) if fail_fsync else None
        rc = tool.run(d, ["/R9"], env=env, preexec=limits)
        after = snapshot(d)
        want_temp = states[temp_after[1 if tool.wine else 0]]
        want_dat = states[dat_after]
        problems = []
        if rc != 0:
            problems.append(f"exit {rc}")
        for name, want in ((TEMP, want_temp), (DAT, want_dat)):
            got = read(os.path.join(d, name))
            if want == "folder":
                want_entries = {k: v for k, v in before.items() if k.startswith(name)}
                if {k: v for k, v in after.items() if k.startswith(name)} != want_entries:
                    problems.append(f"the folder {name} changed")
            elif got != want:
                problems.append(f"{name} is {state_of(got)}, not {state_of(want)}")
        # The modes, and everything besides the two files, stay as they were.
        for name, entry in before.items():
            if name not in (TEMP, DAT) and not name.startswith((TEMP + "/", DAT + "/")) \
                    and after.get(name) != entry:
                problems.append(f"{name} changed")
            if name in (TEMP, DAT) and name in after and after[name][1] != entry[1]:
                problems.append(f"{name}: mode {after[name][1]:o}, was {entry[1]:o}")
        added = sorted(set(after) - set(before) - {TEMP, DAT})
        if added:
            problems.append(f"new: {added}")
        check(not problems, what + (": " + "; ".join(problems) if problems else ""))


class Unsupported(Exception):
    pass


# ---- kills at random moments of the write ----

def random_kills(tool, base, count):
    seed = int(os.environ.get("W326_SEED", time.time_ns() % 1000000))
    rng = random.Random(seed)

    def written(d):
        """How much of the answer is written: the size of the tool's temporary for it, or of the
        exchange file itself once that changed (as a tool that writes in place would change it);
        None before the writing began."""
        for name in [n for n in temporaries(d) if n.startswith(TEMP)] + [TEMP]:
            try:
                size = os.stat(os.path.join(d, name)).st_size
            except FileNotFoundError:
                continue
            if name != TEMP or size != len(BIG_INPUT):
                return size
        return None

    ref = tool.folder(base, "reference", BIG_INPUT, OLD_DAT)
    tool.run(ref, BIG_ARGS)
    answer, new_dat = read(os.path.join(ref, TEMP)), read(os.path.join(ref, DAT))
    if not check(answer is not None and len(answer) >= 1 << 20,
                 f"reference run: {len(answer or b'')} bytes of answer"):
        return
    torn, before = [], 0
    for i in range(count):
        d = tool.folder(base, f"random-{i}", BIG_INPUT, OLD_DAT)
        # The moment: when a random share of the answer has been written (at its full size, the
        # moment before the flush and the rename).
        at = rng.randint(0, len(answer))
        p = tool.start(d, BIG_ARGS)
        deadline = time.time() + 60
        while p.poll() is None and time.time() < deadline and (written(d) or -1) < at:
            pass
        p.send_signal(signal.SIGKILL)
        p.wait()
        got_temp, got_dat = read(os.path.join(d, TEMP)), read(os.path.join(d, DAT))
        before += 1 if got_temp == BIG_INPUT else 0
        if got_temp not in (BIG_INPUT, answer) or got_dat not in (OLD_DAT, new_dat):
            torn.append(f"at byte {at}")
        # The next run, an immediate one, takes the temporary away.
        left = temporaries(d)
        rc = tool.run(d, ["/R9"])
        if rc != 0:
            torn.append(f"at byte {at}: the next run exited with {rc}")
        elif temporaries(d):
            torn.append(f"at byte {at}: the temporary {', '.join(temporaries(d))} stayed (left: "
                        f"{', '.join(left) or 'none'})")
        shutil.rmtree(d)
    check(not torn and before > 0, f"{count} kills at random moments of the write (seed {seed}), "
          f"{before} before the answer was in place: " +
          (", ".join(torn) if torn else "no torn file"))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("what", choices=["kills", "failures", "random-kills"])
    ap.add_argument("--bin", required=True)
    ap.add_argument("--exe", default="w326")
    ap.add_argument("--runner", default="")
    ap.add_argument("--shim")
    ap.add_argument("--count", type=int, default=50)
    args = ap.parse_args()
    tool = Tool(args)
    base = tempfile.mkdtemp(prefix="w326-crash-")
    os.chmod(base, 0o755)
    try:
        if args.what == "kills":
            kills(tool, base, os.path.abspath(args.shim))
        elif args.what == "failures":
            failures(tool, base, os.path.abspath(args.shim) if args.shim else None)
        else:
            random_kills(tool, base, args.count)
    finally:
        subprocess.run(["chattr", "-R", "-i", base], capture_output=True)
        shutil.rmtree(base, ignore_errors=True)
    print(f"{results['passed']} passed, {results['failed']} failed")
    return 1 if results["failed"] or not results["passed"] else 0


if __name__ == "__main__":
    sys.exit(main())
