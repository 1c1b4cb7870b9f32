// jgtool: a developer command line over the exchange library.
//   jgtool dump FILE     read FILE with OpenTempFile and print the whole store as JSON
//   jgtool run SCRIPT    run a script of library calls ("-" for stdin)
//   jgtool draw FILE [ANSWER] [-o OUT]
//                        an SVG picture of FILE with ANSWER drawn over it (stdout or OUT)
//   jgtool switches [ja] the table of constructions, one switch a line: the switch, immediate
//                        or page, its argument (ANGLE, STEP or nothing) and its description
//                        (in Japanese with ja), tab-separated
#include "JgTool.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "Constructions.h"
#include "JwwGaibu.h"
#include "Platform.h"
#include "Utf.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

int Usage() {
  std::cerr << "usage: jgtool dump FILE\n       jgtool run SCRIPT   (SCRIPT - reads stdin)\n"
               "       jgtool draw FILE [ANSWER] [-o OUT]\n       jgtool switches [ja]\n";
  return 2;
}

std::FILE* OpenForWriting(const std::u16string& path) {
#ifdef _WIN32
  return _wfopen(reinterpret_cast<const wchar_t*>(path.c_str()), L"wb");
#else
  return std::fopen(Utf16ToUtf8(path).c_str(), "wb");
#endif
}

// jgtool draw FILE [ANSWER] [-o OUT]: both files are read before anything is written, so that a
// bad input leaves stdout (or OUT) untouched.
int Draw(const std::vector<std::u16string>& args) {
  std::vector<std::u16string> files;
  std::u16string out;
  bool toFile = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == u"-o") {
      if (i + 1 >= args.size()) {
        std::cerr << "jgtool draw: -o needs a file name\n";
        return 2;
      }
      out = args[++i];
      toFile = true;
    } else if (args[i].size() > 1 && args[i][0] == u'-') {
      std::cerr << "jgtool draw: unknown option " << Utf16ToUtf8(args[i]) << "\n";
      return 2;
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.empty() || files.size() > 2) return Usage();
  TJGdata file;
  if (!file.OpenTempFile(files[0])) {
    std::cerr << "jgtool draw: cannot read " << Utf16ToUtf8(files[0]) << "\n";
    return 2;
  }
  TJGdata answer;
  if (files.size() == 2 && !answer.OpenTempFile(files[1])) {
    std::cerr << "jgtool draw: cannot read " << Utf16ToUtf8(files[1]) << "\n";
    return 2;
  }
  TJGdata* over = files.size() == 2 ? &answer : nullptr;
  if (!toFile) {
    if (DrawSvg(file, over, stdout)) return 0;
    std::cerr << "jgtool draw: writing the picture failed\n";
    return 1;
  }
  std::FILE* f = OpenForWriting(out);
  if (!f) {
    std::cerr << "jgtool draw: cannot write " << Utf16ToUtf8(out) << "\n";
    return 2;
  }
  const bool written = DrawSvg(file, over, f);
  if (std::fclose(f) != 0 || !written) {
    std::cerr << "jgtool draw: writing " << Utf16ToUtf8(out) << " failed\n";
    // Half a picture is no picture; but only a plain file goes, never a device such as /dev/full.
    if (platform::FileExists(out)) platform::RemoveFile(out);
    return 1;
  }
  return 0;
}

int Switches(bool japanese) {
  for (const TConstruction& c : Constructions()) {
    std::cout << Utf16ToUtf8(c.Switch) << '\t' << (c.ShowsPage() ? "page" : "immediate") << '\t'
              << SwitchArgName(c.Arg) << '\t'
              << (japanese ? Utf16ToUtf8(c.Japanese) : std::string(c.English)) << '\n';
  }
  std::cout.flush();
  return std::cout ? 0 : 1;
}

int Main(const std::vector<std::u16string>& args) {
  if (!args.empty() && args[0] == u"draw") return Draw(args);
  if (!args.empty() && args[0] == u"switches") {
    if (args.size() == 1) return Switches(false);
    if (args.size() == 2 && args[1] == u"ja") return Switches(true);
    return Usage();
  }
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
