#!/usr/bin/env bash
# Builds the native preset and measures, printing one table:
#   reading a realistic 50 MB exchange file (CP932) with OpenTempFile, beside `wc -l` and an
#   awk field count on the same file; its peak memory; re-emitting N and 2N lines in N/10
#   polylines; FloatToText, StrToFloatZero and StrToIntZero per call; the whole tool on
#   100 000 selected lines (/R11) and on a small file (/R9), beside a do-nothing process;
#   drawing the 50 MB file as a picture (jgtool draw), against reading it.
#   scripts/bench.sh [MB]    (default 50)
set -euo pipefail
cd "$(dirname "$0")/.."
mb=${1:-50}
scripts/setup.sh
for tool in hyperfine python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is needed" >&2; exit 1; }
done

cmake --preset native >/dev/null
cmake --build --preset native >/dev/null
bin=$PWD/build/native

work=$(mktemp -d "${TMPDIR:-/tmp}/w326bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
big=$work/realistic.txt
"$bin/jgbench_gen" realistic "$big" "$mb"
"$bin/jgbench_gen" selected "$work/selected.txt" 100000
"$bin/jgbench_gen" small "$work/small.txt"
mkdir "$work/tool"
cp "$bin/w326" "$work/tool/w326"
printf 'ok\n' >"$work/ok.txt"

echo "bench: reading ($mb MB file, $(wc -l <"$big") lines)" >&2
hyperfine --warmup 2 --runs 15 --export-json "$work/read.json" \
  -n "wc -l" "wc -l $big" \
  -n "awk NF" "awk '{n+=NF} END {print n}' $big" \
  -n "OpenTempFile" "$bin/jgbench_read $big" >/dev/null

echo "bench: drawing it (jgtool draw)" >&2
hyperfine --warmup 1 --runs 10 --export-json "$work/draw.json" \
  -n "OpenTempFile" "$bin/jgbench_read $big" \
  -n "jgtool draw" "$bin/jgtool draw $big -o $work/picture.svg" >/dev/null

echo "bench: peak memory" >&2
/usr/bin/time -v "$bin/jgbench_read" "$big" 2>"$work/time.txt" >/dev/null

echo "bench: Google Benchmark" >&2
W326_BENCH_FILE=$big "$bin/w326_bench" --benchmark_format=json \
  --benchmark_out="$work/gbench.json" --benchmark_out_format=json >/dev/null

echo "bench: the whole tool" >&2
hyperfine --warmup 2 --runs 15 --export-json "$work/tool.json" \
  -n "do-nothing process" -n "w326 /R9 (small file)" -n "w326 /R11 (100 000 lines)" \
  --prepare "true" \
  --prepare "cp $work/small.txt $work/tool/JWC_TEMP.TXT" \
  --prepare "cp $work/selected.txt $work/tool/JWC_TEMP.TXT" \
  "/bin/true" "$work/tool/w326 /R9" "$work/tool/w326 /R11 <$work/ok.txt >/dev/null" >/dev/null

python3 - "$work" "$big" <<'PY'
import json, os, re, sys
work, big = sys.argv[1], sys.argv[2]
size = os.path.getsize(big)
rows = []
def row(what, figure, note=""):
    rows.append((what, figure, note))

# The machine may be shared: ratios are taken between the fastest runs, the least disturbed.
read = {r["command"]: r for r in json.load(open(f"{work}/read.json"))["results"]}
wc, awk, jg = (read[k]["min"] for k in ("wc -l", "awk NF", "OpenTempFile"))
def timing(r):
    return f"{r['min']*1000:.0f} ms (mean {r['mean']*1000:.0f})"
row("wc -l, 50 MB file", f"{wc*1000:.1f} ms (mean {read['wc -l']['mean']*1000:.1f})",
    f"{size/wc/1e6:.0f} MB/s")
row("awk '{n+=NF}', same file", timing(read["awk NF"]), f"{size/awk/1e6:.0f} MB/s")
row("OpenTempFile (jgbench_read), same file", timing(read["OpenTempFile"]),
    f"{size/jg/1e6:.0f} MB/s; {jg/awk:.2f}x awk (goal <= 1.5), {jg/wc:.1f}x wc -l (goal <= 20)")

# Drawing against reading, both timed in one hyperfine run, right after each other.
draw = {r["command"]: r for r in json.load(open(f"{work}/draw.json"))["results"]}
dr, rd = draw["jgtool draw"]["min"], draw["OpenTempFile"]["min"]
row("jgtool draw, same file (reads it too)", timing(draw["jgtool draw"]),
    f"{dr/rd:.2f}x reading it (goal <= 3), {os.path.getsize(f'{work}/picture.svg')/1e6:.0f} MB of SVG")

peak_kb = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)",
                        open(f"{work}/time.txt").read()).group(1))
row("peak memory of reading it", f"{peak_kb/1024:.0f} MiB",
    f"{peak_kb*1024/size:.2f}x the file size (goal < 4)")

# Google Benchmark: the fastest of the repetitions of each.
fastest = {}
for b in json.load(open(f"{work}/gbench.json"))["benchmarks"]:
    if b.get("aggregate_name") == "min":
        fastest[b["run_name"].split("/repeats")[0].split("/iterations")[0]] = b
def seconds(b, key="cpu_time"):
    return b[key] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b.get("time_unit", "ns")]
b = fastest["BM_OpenTempFile"]
row("OpenTempFile in-process (Google Benchmark)", f"{seconds(b, 'real_time')*1000:.0f} ms",
    f"{size/seconds(b, 'real_time')/1e6:.0f} MB/s, {int(b['entities'])} entities")
e = next(b for b in json.load(open(f"{work}/gbench.json"))["benchmarks"]
         if b["name"].startswith("BM_S_EntAllp/50000"))
row("S_EntAllp, 50 000 lines in 5 000 polylines", f"{e['N_ms']:.1f} ms")
row("S_EntAllp, 100 000 lines in 10 000 polylines", f"{e['2N_ms']:.1f} ms",
    f"ratio {e['ratio']:.2f} (goal near 2)")
for name in ("BM_FloatToText", "BM_StrToFloatZero", "BM_StrToIntZero"):
    row(name[3:] + " per call", f"{seconds(fastest[name])*1e9:.0f} ns")

tool = {r["command"]: r for r in json.load(open(f"{work}/tool.json"))["results"]}
for name in ("do-nothing process", "w326 /R9 (small file)", "w326 /R11 (100 000 lines)"):
    r = tool[name]
    row(name, f"{r['min']*1000:.2f} ms (mean {r['mean']*1000:.2f})")

cpu = next((l.split(":", 1)[1].strip() for l in open("/proc/cpuinfo") if l.startswith("model name")), "?")
mem = next((l.split()[1] for l in open("/proc/meminfo") if l.startswith("MemTotal")), "0")
print(f"machine: {cpu}, {os.cpu_count()} CPUs visible, {int(mem)//1024//1024} GiB, "
      f"kernel {os.uname().release}, load average {os.getloadavg()[0]:.2f}")
w = max(len(r[0]) for r in rows)
f = max(len(r[1]) for r in rows)
print(f"{'what'.ljust(w)} | {'figure'.ljust(f)} | note")
print(f"{'-'*w}-|-{'-'*f}-|-----")
for what, figure, note in rows:
    print(f"{what.ljust(w)} | {figure.ljust(f)} | {note}")
PY
