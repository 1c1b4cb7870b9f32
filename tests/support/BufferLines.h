// The command buffer of a TJGdata as UTF-8 lines, for comparing with what a test expects.
#pragma once

#include <string>
#include <vector>

#include "JwwGaibu.h"
#include "Utf.h"

inline std::vector<std::string> BufferLines(const TJGdata& d) {
  std::vector<std::string> out;
  for (int i = 0; i < d.t_MemN && static_cast<std::size_t>(i) < d.t_Mem.size(); ++i)
    out.push_back(Utf16ToUtf8(d.t_Mem[static_cast<std::size_t>(i)]));
  return out;
}
