#!/usr/bin/env bash
# Builds the libFuzzer targets with clang++, AddressSanitizer and UndefinedBehaviorSanitizer in
# build/fuzz, seeds their corpora from the test cases and the sample, and runs each target for
# SECONDS (default 60). Findings land in build/fuzz/findings/TARGET/; the exit status is 1 when
# any target found something.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_reader fuzz_numbers fuzz_form fuzz_store fuzz_script)

build=$PWD/build/fuzz
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DW326_FUZZ=ON -DW326_TESTS=OFF -DW326_BENCH=OFF >/dev/null
cmake --build "$build" -j2 --target "${targets[@]}" jgtool
# The switches, from the table of constructions.
mapfile -t switches < <("$build/jgtool" switches | cut -f1)

# ---- seeds, copied from the cases at every run (the corpora live in build/ only) ----
seed_reader() {
  local dir=$1
  local f
  while IFS= read -r -d '' f; do
    cp "$f" "$dir/case-$(cksum <"$f" | cut -d' ' -f1)"
  done < <(find tests/cases samples -type f -name 'JWC_TEMP.TXT' -print0 2>/dev/null || true)
}
seed_form() {
  # One seed per end-to-end case: its arguments, settings file, exchange file and console input.
  local dir=$1 case
  for case in tests/cases/e2e/*/; do
    [ -d "$case" ] || continue
    {
      [ -f "$case/args" ] && cat "$case/args"
      printf '\n%%%%\n'
      if [ -f "$case/in/w326.dat" ]; then cat "$case/in/w326.dat"; else printf '%%none'; fi
      printf '\n%%%%\n'
      if [ -f "$case/in/JWC_TEMP.TXT" ]; then cat "$case/in/JWC_TEMP.TXT"; else printf '%%none'; fi
      printf '\n%%%%\n'
      [ -f "$case/stdin" ] && cat "$case/stdin"
    } >"$dir/case-$(basename "$case")"
  done
  local sw
  for sw in "${switches[@]}" ''; do
    printf '%s\n%%%%\n%%none\n%%%%\nhp1 0 0\nhp2 10 10\n0 0 10 10\n%%%%\nok\n' "$sw" \
      >"$dir/switch-${sw#/}"
  done
}
seed_script() {
  local dir=$1 f
  for f in tests/cases/run/*/script.jgs; do
    [ -f "$f" ] && cp "$f" "$dir/case-$(basename "$(dirname "$f")")"
  done
  return 0
}
seed_numbers() {
  python3 - "$1" <<'PY'
import struct, sys
texts = ["1.5E3", "$1F", "0x1f", "-.5", "2147483648", "-2147483648", " 12", "12 ", "1,5",
         "1e", "-", "5.", ".5", "1e400", "1e-400", "-0", "0.333333333333333", "1E15"]
values = [1/3, 2/3, 0.5, -2.25, 5e7, 1e-4, 1e-5, 1.5e-7, 1e15, 999999999999999.0,
          0.1 + 0.2, 1.7976931348623157e308, 5e-324, 0.5e-3, 123456789012345678.0]
for i, t in enumerate(texts):
    open(f"{sys.argv[1]}/text-{i}", "wb").write(t.encode())
for i, v in enumerate(values):
    open(f"{sys.argv[1]}/double-{i}", "wb").write(struct.pack("<d", v) + repr(v).encode())
PY
}

status=0
for t in "${targets[@]}"; do
  corpus=$build/corpus/$t
  findings=$build/findings/$t
  mkdir -p "$corpus" "$findings"
  case $t in
    fuzz_reader) seed_reader "$corpus" ;;
    fuzz_form) seed_form "$corpus" ;;
    fuzz_numbers) seed_numbers "$corpus" ;;
    fuzz_script) seed_script "$corpus" ;;
  esac
  dict=()
  if [ -f "fuzz/$t.dict" ]; then
    cp "fuzz/$t.dict" "$build/$t.dict"
    if [ "$t" = fuzz_form ]; then
      for i in "${!switches[@]}"; do printf 'sw%d="%s"\n' "$i" "${switches[$i]}"; done >>"$build/$t.dict"
    fi
    dict=(-dict="$build/$t.dict")
  fi
  echo "=== $t: $secs s"
  # -timeout: one input taking longer than this is a hang; -rss_limit_mb: a blow-up of memory.
  if ! "$build/$t" -max_total_time="$secs" -timeout=20 -rss_limit_mb=4096 -max_len=8192 \
      "${dict[@]}" -artifact_prefix="$findings/" -print_final_stats=1 \
      "$corpus" >"$build/$t.log" 2>&1; then
    status=1
    echo "$t: FOUND SOMETHING (log: $build/$t.log, input: $findings/)"
    grep -m1 -E 'ERROR|runtime error|Fail|==[0-9]+==' "$build/$t.log" || tail -5 "$build/$t.log"
  else
    grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$build/$t.log" | tail -2 || true
  fi
done
exit $status
