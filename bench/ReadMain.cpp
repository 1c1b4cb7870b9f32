// jgbench_read FILE: reads FILE with OpenTempFile and nothing else, so that the peak memory of
// the process is that of reading (plus the program itself). Prints the entity count.
#include <cstdio>

#include "JwwGaibu.h"
#include "Utf.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: jgbench_read FILE\n");
    return 2;
  }
  TJGdata jg;
  jg.OpenTempFile(Utf8ToUtf16(argv[1]));
  std::printf("%d entities, %d lines\n", jg.EntN, jg.EntLineN);
  return jg.EntN > 0 ? 0 : 1;
}
