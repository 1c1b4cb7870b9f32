// jgtool: a developer command line over the exchange library.
//   jgtool dump FILE     read FILE with OpenTempFile and print the whole store as JSON
//   jgtool run SCRIPT    run a script of library calls ("-" for stdin)
//   jgtool draw FILE [ANSWER] [-o OUT]
//                        an SVG picture of FILE with ANSWER drawn over it (stdout or OUT)
//   jgtool preview FILE SWITCH [FIELD=VALUE ...] [-o OUT]
//                        the picture SWITCH's parameter page shows for FILE and the fields as
//                        typed (EditA1=TEXT ...; the others show their defaults), as SVG
//   jgtool switches [ja] the table of constructions, one switch a line: the switch, immediate
//                        or page, its argument (ANGLE, STEP or nothing) and its description
//                        (in Japanese with ja), tab-separated
#include "JgTool.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "Constructions.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "Platform.h"
#include "Preview.h"
#include "Utf.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

int Usage() {
  std::cerr << "usage: jgtool dump FILE\n       jgtool run SCRIPT   (SCRIPT - reads stdin)\n"
               "       jgtool draw FILE [ANSWER] [-o OUT]\n"
               "       jgtool preview FILE SWITCH [FIELD=VALUE ...] [-o OUT]\n"
               "       jgtool switches [ja]\n";
  return 2;
}

std::FILE* OpenForWriting(const std::u16string& path) {
#ifdef _WIN32
  return _wfopen(reinterpret_cast<const wchar_t*>(path.c_str()), L"wb");
#else
  return std::fopen(Utf16ToUtf8(path).c_str(), "wb");
#endif
}

// A picture to stdout or to the file `out`; half a picture is no picture.
template <class F>
int WritePicture(const char* verb, bool toFile, const std::u16string& out, F write) {
  if (!toFile) {
    if (write(stdout)) return 0;
    std::cerr << "jgtool " << verb << ": writing the picture failed\n";
    return 1;
  }
  std::FILE* f = OpenForWriting(out);
  if (!f) {
    std::cerr << "jgtool " << verb << ": cannot write " << Utf16ToUtf8(out) << "\n";
    return 2;
  }
  const bool written = write(f);
  if (std::fclose(f) != 0 || !written) {
    std::cerr << "jgtool " << verb << ": writing " << Utf16ToUtf8(out) << " failed\n";
    // Only a plain file goes, never a device such as /dev/full.
    if (platform::FileExists(out)) platform::RemoveFile(out);
    return 1;
  }
  return 0;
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
  return WritePicture("draw", toFile, out, [&](std::FILE* f) { return DrawSvg(file, over, f); });
}

// jgtool preview FILE SWITCH [FIELD=VALUE ...] [-o OUT]: as jgtool draw, the file is read and
// the arguments checked before anything is written.
int Preview(const std::vector<std::u16string>& args) {
  std::vector<std::u16string> plain;
  std::u16string out;
  bool toFile = false;
  std::array<std::u16string, 3> texts;
  std::array<bool, 3> typed{};
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::u16string& a = args[i];
    if (a == u"-o") {
      if (i + 1 >= args.size()) {
        std::cerr << "jgtool preview: -o needs a file name\n";
        return 2;
      }
      out = args[++i];
      toFile = true;
    } else if (a.size() > 6 && a.compare(0, 5, u"EditA") == 0 && a[5] >= u'1' && a[5] <= u'3' &&
               a[6] == u'=') {
      const std::size_t k = static_cast<std::size_t>(a[5] - u'1');
      texts[k] = a.substr(7);
      typed[k] = true;
    } else if (a.size() > 1 && a[0] == u'-') {
      std::cerr << "jgtool preview: unknown option " << Utf16ToUtf8(a) << "\n";
      return 2;
    } else if (plain.size() < 2) {
      plain.push_back(a);
    } else {
      std::cerr << "jgtool preview: not a field (EditA1=TEXT to EditA3=TEXT): " << Utf16ToUtf8(a)
                << "\n";
      return 2;
    }
  }
  if (plain.size() != 2) return Usage();
  const TConstruction* row = FindConstruction(plain[1]);
  if (!row) {
    std::cerr << "jgtool preview: no such switch " << Utf16ToUtf8(plain[1]) << "\n";
    return 2;
  }
  if (!row->ShowsPage()) {
    std::cerr << "jgtool preview: " << Utf16ToUtf8(plain[1]) << " has no parameter page\n";
    return 2;
  }
  // The fields not typed show what the page shows without a settings file.
  std::u16string desc;
  for (std::size_t k = 0; k < row->Fields.size(); ++k) {
    const TParamField& field = row->Fields[k];
    if (!field.Caption) {
      if (typed[k]) {
        std::cerr << "jgtool preview: " << Utf16ToUtf8(plain[1]) << " has no field EditA" << k + 1
                  << "\n";
        return 2;
      }
      continue;
    }
    if (!typed[k])
      texts[k] =
          field.Int ? IntToText(static_cast<int>(field.Default)) : FloatToText(field.Default);
    if (!desc.empty()) desc += u' ';
    desc += u"EditA" + std::u16string(1, static_cast<char16_t>(u'1' + k)) + u"=" + texts[k];
  }
  TJGdata file;
  if (!file.OpenTempFile(plain[0])) {
    std::cerr << "jgtool preview: cannot read " << Utf16ToUtf8(plain[0]) << "\n";
    return 2;
  }
  const TPreview p = MakePreview(file, *row, u"", texts);
  if (p.marked >= 0)
    desc += u"; turned down: EditA" + std::u16string(1, static_cast<char16_t>(u'1' + p.marked));
  const std::u16string title = std::u16string(row->Switch) + u": " + row->Japanese;
  return WritePicture("preview", toFile, out,
                      [&](std::FILE* f) { return PreviewSvg(p, title, desc, f); });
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
  if (!args.empty() && args[0] == u"preview") return Preview(args);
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
