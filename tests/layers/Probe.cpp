// Compiled against one layer's usage requirements with one header of another layer: see
// tests/CMakeLists.txt. A header from a layer below compiles; one from above must not be found.
#include PROBE_HEADER

int main() {
  return 0;
}
