// jgtool: a developer command line over the exchange library.
//   jgtool dump FILE     read FILE with OpenTempFile and print the whole store as JSON
//   jgtool run SCRIPT    run a script of library calls ("-" for stdin)
#include "JgTool.h"

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "JwwGaibu.h"
#include "Platform.h"
#include "Utf.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

int Usage() {
  std::cerr << "usage: jgtool dump FILE\n       jgtool run SCRIPT   (SCRIPT - reads stdin)\n";
  return 2;
}

int Main(const std::vector<std::u16string>& args) {
  if (args.size() != 2) return Usage();
  const std::string verb = Utf16ToUtf8(args[0]);
  if (verb == "dump") {
    TJGdata jg;
    jg.OpenTempFile(args[1]);
    std::cout << DumpJson(jg);
    std::cout.flush();
    return std::cout ? 0 : 1;
  }
  if (verb == "run") {
    // The Escape key starts up, whatever the keyboard says.
    platform::SetEscapeOverride(platform::EscapeOverride::Up);
    if (args[1] == u"-") return RunScript(std::cin, std::cout, std::cerr);
#ifdef _WIN32
    std::ifstream in(reinterpret_cast<const wchar_t*>(args[1].c_str()), std::ios::binary);
#else
    std::ifstream in(Utf16ToUtf8(args[1]), std::ios::binary);
#endif
    if (!in) {
      std::cerr << "jgtool: cannot open " << Utf16ToUtf8(args[1]) << "\n";
      return 2;
    }
    return RunScript(in, std::cout, std::cerr);
  }
  return Usage();
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
  std::vector<std::u16string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
  return Main(args);
}
#else
int main(int argc, char** argv) {
  std::vector<std::u16string> args;
  for (int i = 1; i < argc; ++i) args.push_back(Utf8ToUtf16(argv[i]));
  return Main(args);
}
#endif
