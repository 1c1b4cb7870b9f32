#!/usr/bin/env python3
"""Times "/R21" (crossing_bench) and CGAL's sweep line (crossing_bench_cgal) on the drawings of
bench/CrossingSets.h, each run in a process of its own, which prints its time and peak memory, and prints a
Markdown table with the ratio and the growth exponent of each (least squares of log time over
log N).

  bench/crossings.py [--bin build/native] [--json OUT] [--before BEFORE.json] [--sets a,b]

Build both first: cmake --build --preset native --target crossing_bench crossing_bench_cgal
(the peer is built only when asked for, and only where CGAL is; without it the table has the
tool alone). --before puts the times and memory of an earlier --json (the code before a change)
beside the new ones. A series stops growing once a run takes longer than --max-seconds; a run
that takes longer than --timeout is stopped and shown as such.
"""
import argparse
import json
import math
import os
import signal
import subprocess
import sys
import time

SIZES = {
    "segments": [1000 * 2**k for k in range(8)],
    "mix": [1000 * 2**k for k in range(8)],
    "nested": [250 * 2**k for k in range(7)],
    "repeats": [2500 * 2**k for k in range(5)],
    "hatching": [1000 * 2**k for k in range(5)],
    "level": [1000 * 2**k for k in range(5)],
}


def run_once(cmd, timeout):
    """(seconds, points, peak memory in MB) as the program prints them, or None when stopped."""
    with open(os.devnull, "w") as null:
        p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=null)
    start = time.monotonic()
    while True:
        pid, status, _ = os.wait4(p.pid, os.WNOHANG)
        if pid:
            break
        if time.monotonic() - start > timeout:
            p.send_signal(signal.SIGKILL)
            os.wait4(p.pid, 0)
            return None
        time.sleep(0.005)
    out = p.stdout.read().decode().split()
    if status != 0 or len(out) != 3:
        sys.exit(f"crossings: {' '.join(cmd)} failed")
    return float(out[0]), int(out[1]), float(out[2])


def measure(cmd, timeout):
    """The fastest of three runs (one for a run of more than a second), the largest memory."""
    best = None
    for _ in range(3):
        r = run_once(cmd, timeout)
        if r is None:
            return None
        best = r if best is None else (min(best[0], r[0]), r[1], max(best[2], r[2]))
        if r[0] > 1:
            break
    return best


def exponent(rows, key):
    pts = [(math.log(r["n"]), math.log(r[key][0])) for r in rows if r.get(key) and r[key][0] > 0]
    if len(pts) < 2:
        return None
    mx = sum(x for x, _ in pts) / len(pts)
    my = sum(y for _, y in pts) / len(pts)
    sxx = sum((x - mx) ** 2 for x, _ in pts)
    return sum((x - mx) * (y - my) for x, y in pts) / sxx


def fmt_s(v, stopped=False):
    if stopped:
        return "stopped"
    return "—" if v is None else f"{v[0]:.4f} s"


def fmt_mb(v):
    return "—" if v is None else f"{v[2]:.0f} MB"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", default="build/native")
    ap.add_argument("--json")
    ap.add_argument("--before")
    ap.add_argument("--sets", default=",".join(SIZES))
    ap.add_argument("--max-seconds", type=float, default=40)
    ap.add_argument("--timeout", type=float, default=60)
    args = ap.parse_args()
    tool = os.path.join(args.bin, "crossing_bench")
    peer = os.path.join(args.bin, "crossing_bench_cgal")
    have_peer = os.path.exists(peer)
    before = json.load(open(args.before)) if args.before else {}

    results = {}
    for name in args.sets.split(","):
        rows = []
        grow = {"tool": True, "peer": have_peer}
        for n in SIZES[name]:
            row = {"n": n}
            for who, exe in (("tool", tool), ("peer", peer)):
                if not grow[who]:
                    continue
                r = measure([exe, name, str(n)], args.timeout)
                row[who] = r
                if r is None:
                    row[who + "_stopped"] = True
                if r is None or r[0] > args.max_seconds:
                    grow[who] = False
                print(f"{name} {n} {who} {r}", file=sys.stderr)
            rows.append(row)
        results[name] = rows
    if args.json:
        json.dump(results, open(args.json, "w"), indent=1)

    for name, rows in results.items():
        old = {r["n"]: r.get("tool") for r in before.get(name, [])}
        print(f"\n### {name}\n")
        head = "| N | points |"
        head += " before | before mem |" if old else ""
        head += " \"/R21\" | mem | CGAL | CGAL mem | CGAL points | \"/R21\" / CGAL |"
        print(head)
        print("|" + "---|" * (head.count("|") - 1))
        for r in rows:
            t, p = r.get("tool"), r.get("peer")
            line = f"| {r['n']:,} | {t[1] if t else '—'} |".replace(",", " ")
            if old:
                line += f" {fmt_s(old.get(r['n']))} | {fmt_mb(old.get(r['n']))} |"
            ratio = f"{t[0] / p[0]:.2f}" if t and p and p[0] > 0 else "—"
            line += f" {fmt_s(t, r.get('tool_stopped'))} | {fmt_mb(t)} |"
            line += f" {fmt_s(p, r.get('peer_stopped'))} | {fmt_mb(p)} |"
            line += f" {p[1] if p else '—'} | {ratio} |"
            print(line)
        exps = []
        if old:
            e = exponent([{"n": n, "tool": v} for n, v in old.items()], "tool")
            exps.append(f"before {e:.2f}" if e is not None else "before —")
        for who, label in (("tool", '"/R21"'), ("peer", "CGAL")):
            e = exponent(rows, who)
            exps.append(f"{label} {e:.2f}" if e is not None else f"{label} —")
        print(f"\nGrowth exponent (log-log fit over the sizes measured): {', '.join(exps)}.")


if __name__ == "__main__":
    main()
