// Google Benchmark: reading a realistic exchange file, re-emitting polylines, and the number
// helpers every record goes through.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "ExchangeGen.h"
#include "JwwGaibu.h"
#include "Mathx.h"
#include "MyFunc.h"
#include "Platform.h"
#include "Utf.h"

namespace {

// The machine is shared: of several repetitions the fastest is the least disturbed one.
double Fastest(const std::vector<double>& v) {
  return *std::min_element(v.begin(), v.end());
}

std::string ScratchFile(const std::string& name) {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/w326bench-" + std::to_string(getpid()) + "-" +
         name;
}

// The realistic file: W326_BENCH_FILE when set (scripts/bench.sh passes the one it times the
// other tools on), else one of 50 MB written once per process.
const std::string& RealisticFile() {
  static const std::string path = [] {
    if (const char* p = std::getenv("W326_BENCH_FILE")) return std::string(p);
    const std::string made = ScratchFile("realistic.txt");
    WriteRealisticExchange(made, 50 * 1000 * 1000);
    std::atexit([] { std::remove(ScratchFile("realistic.txt").c_str()); });
    return made;
  }();
  return path;
}

long FileSize(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return 0;
  std::fseek(f, 0, SEEK_END);
  const long n = std::ftell(f);
  std::fclose(f);
  return n;
}

void BM_OpenTempFile(benchmark::State& state) {
  const std::string& path = RealisticFile();
  const std::u16string path16 = Utf8ToUtf16(path);
  int entities = 0;
  for (auto _ : state) {
    TJGdata jg;
    jg.OpenTempFile(path16);
    entities = jg.EntN;
    benchmark::DoNotOptimize(entities);
  }
  if (entities == 0) state.SkipWithError("nothing read");
  state.SetBytesProcessed(state.iterations() * FileSize(path));
  state.counters["entities"] = entities;
}
BENCHMARK(BM_OpenTempFile)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2)
    ->Repetitions(5)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly();

// A store of `lines` lines in polylines of ten, read from a file as the host writes them.
bool ReadPolylines(TJGdata& jg, int lines) {
  const std::string path = ScratchFile("polylines-" + std::to_string(lines) + ".txt");
  WritePolylineExchange(path, lines, 10);
  jg.OpenTempFile(Utf8ToUtf16(path));
  std::remove(path.c_str());
  return jg.EntLineN == lines;
}

double TimeEntAllp(TJGdata& jg) {
  jg.StopJwwGaibu();
  jg.S_Init();
  const auto start = std::chrono::steady_clock::now();
  jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Re-emission of N and of 2N lines in N/10 and 2N/10 polylines, with the stored attributes.
// The two sizes take turns, so that both see the same state of a shared machine; the fastest
// run of each counts.
void BM_S_EntAllp(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TJGdata small, large;
  if (!ReadPolylines(small, n) || !ReadPolylines(large, 2 * n)) {
    state.SkipWithError("the polyline file did not read back");
    return;
  }
  platform::SetEscapeOverride(platform::EscapeOverride::Up);
  double fastN = 1e9, fast2N = 1e9;
  for (auto _ : state) {
    fastN = std::min(fastN, TimeEntAllp(small));
    fast2N = std::min(fast2N, TimeEntAllp(large));
  }
  state.counters["N_ms"] = fastN * 1000;
  state.counters["2N_ms"] = fast2N * 1000;
  state.counters["ratio"] = fast2N / fastN;
  state.counters["buffer_lines_2N"] = large.t_MemN;
}
BENCHMARK(BM_S_EntAllp)->Arg(50000)->Iterations(15)->Unit(benchmark::kMillisecond);

// Values as the commands produce them: coordinates, radii, angles, whole numbers.
std::vector<double> SomeDoubles() {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> coord(-50000, 50000);
  std::vector<double> v;
  for (int i = 0; i < 4096; ++i) {
    switch (i % 4) {
      case 0:
        v.push_back(coord(rng));
        break;
      case 1:
        v.push_back(static_cast<int>(coord(rng)));
        break;
      case 2:
        v.push_back(coord(rng) / 7.0e6);
        break;
      default:
        v.push_back(5e7 + coord(rng) / 3.0);
        break;
    }
  }
  return v;
}

void BM_FloatToText(benchmark::State& state) {
  const std::vector<double> v = SomeDoubles();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FloatToText(v[i]));
    i = (i + 1) & 4095;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FloatToText)
    ->Repetitions(5)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly();

void BM_StrToFloatZero(benchmark::State& state) {
  std::vector<std::u16string> texts;
  for (double d : SomeDoubles()) texts.push_back(FloatToText(d));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(StrToFloatZero(texts[i]));
    i = (i + 1) & 4095;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StrToFloatZero)
    ->Repetitions(5)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly();

void BM_StrToIntZero(benchmark::State& state) {
  std::vector<std::u16string> texts;
  std::mt19937 rng(9);
  for (int i = 0; i < 4096; ++i)
    texts.push_back(IntToText(static_cast<int>(rng() % 200000) - 100000));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(StrToIntZero(texts[i]));
    i = (i + 1) & 4095;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StrToIntZero)
    ->Repetitions(5)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly();

// ---- the math functions beside the C library's ----

// Radians as the constructions make them (degrees of a few turns), and values in [-1, 1].
const std::vector<double>& Angles() {
  static const std::vector<double> v = [] {
    std::mt19937_64 rng(17);
    std::uniform_real_distribution<double> deg(-720, 720);
    std::vector<double> a;
    for (int i = 0; i < 4096; ++i) a.push_back(deg(rng) / 180 * kPi);
    return a;
  }();
  return v;
}

const std::vector<double>& Units() {
  static const std::vector<double> v = [] {
    std::mt19937_64 rng(18);
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<double> a;
    for (int i = 0; i < 4096; ++i) a.push_back(u(rng));
    return a;
  }();
  return v;
}

double LibcSin(double x) {
  return std::sin(x);
}
double LibcCos(double x) {
  return std::cos(x);
}
double LibcAcos(double x) {
  return std::acos(x);
}
double LibcAtan2(double y, double x) {
  return std::atan2(y, x);
}

void BM_Unary(benchmark::State& state, double (*f)(double), const std::vector<double>& (*args)()) {
  const std::vector<double>& v = args();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f(v[i]));
    i = (i + 1) & 4095;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_Atan2(benchmark::State& state, double (*f)(double, double)) {
  const std::vector<double>& v = Units();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f(v[i], v[(i + 1) & 4095] * 1000));
    i = (i + 1) & 4095;
  }
  state.SetItemsProcessed(state.iterations());
}

#define W326_MATH_BENCH(...)              \
  BENCHMARK_CAPTURE(__VA_ARGS__)          \
      ->Repetitions(5)                    \
      ->ComputeStatistics("min", Fastest) \
      ->ReportAggregatesOnly()
W326_MATH_BENCH(BM_Unary, sin_mathx, mathx::Sin, Angles);
W326_MATH_BENCH(BM_Unary, sin_libc, LibcSin, Angles);
W326_MATH_BENCH(BM_Unary, cos_mathx, mathx::Cos, Angles);
W326_MATH_BENCH(BM_Unary, cos_libc, LibcCos, Angles);
W326_MATH_BENCH(BM_Unary, acos_mathx, mathx::Acos, Units);
W326_MATH_BENCH(BM_Unary, acos_libc, LibcAcos, Units);
W326_MATH_BENCH(BM_Atan2, atan2_mathx, mathx::Atan2);
W326_MATH_BENCH(BM_Atan2, atan2_libc, LibcAtan2);

}  // namespace

BENCHMARK_MAIN();
