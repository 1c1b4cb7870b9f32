// jgtool's script runner on any text: every operation by name, `Set` on any field, `Dump` and
// `Buffer` of whatever state that leaves. The runner must answer every line (run it, or stop
// with "line N: why" and status 2) and the dump must stay UTF-8.
//
// Lines naming OpenTempFile or SaveTempFile are left out: a script can name any file, and the
// fuzzer runs with the rights of whoever starts it. The other targets cover reading and saving.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "FuzzFolder.h"
#include "JgTool.h"
#include "Platform.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

bool IsUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) return false;
    for (int k = 1; k < len; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    }
    i += static_cast<std::size_t>(len);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Whatever a script still manages to write lands in the scratch folder.
  if (chdir(FuzzFolder().c_str()) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string script;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty()) {
    const std::size_t e = rest.find('\n');
    const std::string_view line = rest.substr(0, e);
    if (line.find("TempFile") == std::string_view::npos) {
      script += line;
      script += '\n';
    }
    if (e == std::string_view::npos) break;
    rest.remove_prefix(e + 1);
  }

  platform::SetEscapeOverride(platform::EscapeOverride::Up);
  std::istringstream in(script);
  std::ostringstream out, err;
  const int status = RunScript(in, out, err);
  if (status == 0 ? !err.str().empty() : status != 2 || err.str().rfind("line ", 0) != 0) {
    Fail("status " + std::to_string(status) + " with stderr: " + err.str().substr(0, 300));
  }
  if (!IsUtf8(out.str())) Fail("the output is not UTF-8");
  return 0;
}
