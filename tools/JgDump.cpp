// Placeholder until the JSON dump lands.
#include "JgTool.h"
std::string DumpJson(TJGdata&) { return "{}\n"; }
