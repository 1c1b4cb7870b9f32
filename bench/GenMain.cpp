// jgbench_gen: writes the exchange files that scripts/bench.sh measures on.
//   jgbench_gen realistic FILE MB     a realistic mix, about MB megabytes
//   jgbench_gen polylines FILE N      N lines in N/10 polylines
//   jgbench_gen selected FILE N       two indicated points and N lines
//   jgbench_gen small FILE            a small drawing
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ExchangeGen.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: jgbench_gen realistic|polylines|selected|small FILE [N]\n");
    return 2;
  }
  const std::string kind = argv[1], path = argv[2];
  const long n = argc > 3 ? std::strtol(argv[3], nullptr, 10) : 0;
  std::size_t lines = 0;
  if (kind == "realistic" && n > 0) {
    lines = WriteRealisticExchange(path, static_cast<std::size_t>(n) * 1000000);
  } else if (kind == "polylines" && n > 0) {
    lines = WritePolylineExchange(path, static_cast<int>(n), 10);
  } else if (kind == "selected" && n > 0) {
    lines = WriteSelectedLines(path, static_cast<int>(n));
  } else if (kind == "small") {
    lines = WriteSmallExchange(path);
  } else {
    std::fprintf(stderr, "jgbench_gen: bad arguments\n");
    return 2;
  }
  if (lines == 0) {
    std::fprintf(stderr, "jgbench_gen: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}
