// Placeholder until the script runner lands.
#include <ostream>
#include "JgTool.h"
int RunScript(std::istream&, std::ostream&, std::ostream& err) {
  err << "jgtool run: not built yet\n";
  return 2;
}
