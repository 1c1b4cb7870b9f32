// The script runner's error reports, from the built jgtool beside this test program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "RunTool.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Each test passes script text to RunJgtool, which writes it into a temporary folder, runs the
// built program on it there and returns the exit status with the text of both output streams. The
// tests compare all three exactly, so even a small change to a message's wording fails here.
struct RunResult {
  // Stays -1 when no temporary folder could be made, so a test expecting 2 fails.
  int status = -1;
  std::string out, err;
};

// Binary mode keeps line ends as written. A file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

RunResult RunJgtool(const std::string& script) {
  RunResult r;
  const fs::path dir = NewTempFolder("run");
  if (dir.empty()) return r;
  // The unnamed stream closes at the end of this statement, so the script is fully written before
  // the program starts.
  std::ofstream(dir / "s.jgs", std::ios::binary) << script;
  r.status = RunInFolder(BuiltProgram("jgtool"), "run s.jgs", dir, "out.txt", "err.txt");
  r.out = ReadAll(dir / "out.txt");
  r.err = ReadAll(dir / "err.txt");
#ifdef _WIN32
  // stderr is a text stream there: its lines end in CR LF.
  for (std::size_t at; (at = r.err.find("\r\n")) != std::string::npos;) r.err.erase(at, 1);
#endif
  // With an error code, a failed removal does not throw and the result is still returned.
  std::error_code ec;
  fs::remove_all(dir, ec);
  return r;
}

}  // namespace

TEST(JgRun, ReportsTheLineAndTheReason) {
  struct Case {
    const char* line;
    const char* err;
  };
  // Backslashes are C++ escapes first: the second unterminated case reaches the script as "abc\",
  // where the backslash takes the closing quote. 2147483648 is one more than a 32-bit signed
  // integer holds.
  const Case cases[] = {
      {"Nothing 1", "line 3: unknown operation Nothing\n"},
      {"S_Line 1 2 3", "line 3: S_Line: 4 arguments expected, got 3\n"},
      {"S_Line 1 2 3 4 5", "line 3: S_Line: 4 arguments expected, got 5\n"},
      {"S_Line 1 2 3 x", "line 3: S_Line: argument 4: x is not a number\n"},
      {"S_Line 1 2 3 1,5", "line 3: S_Line: argument 4: 1,5 is not a number\n"},
      {"S_Line 1 2 3 nan", "line 3: S_Line: argument 4: nan is not a number\n"},
      {"S_Line 1 2 3 1e", "line 3: S_Line: argument 4: 1e is not a number\n"},
      {"S_Line 1 2 3 \"4\"", "line 3: S_Line: argument 4: \"4\" is not a number\n"},
      {"S_Col 1.0 0", "line 3: S_Col: argument 1: 1.0 is not an integer\n"},
      {"S_Col 2147483648 0", "line 3: S_Col: argument 1: 2147483648 is not an integer\n"},
      {"S_Attr 1 true 0 0 0",
       "line 3: no form of S_Attr takes these arguments; its forms are (an integer) or (true or "
       "false, true or false, true or false, true or false, true or false) or (an integer, an "
       "integer, an integer, an integer, an integer)\n"},
      {"S_Attr TRUE false false false false",
       "line 3: no form of S_Attr takes these arguments; its forms are (an integer) or (true or "
       "false, true or false, true or false, true or false, true or false) or (an integer, an "
       "integer, an integer, an integer, an integer)\n"},
      {"S_Comment abc", "line 3: S_Comment: argument 1: abc is not a quoted text\n"},
      {"S_Comment \"abc", "line 3: unterminated string\n"},
      {"S_Comment \"abc\\\"", "line 3: unterminated string\n"},
      {"S_Comment \"a\\qb\"", "line 3: bad escape \\q\n"},
      {"S_Comment \"a\\u30g0\"", "line 3: bad escape \\u: four hexadecimal digits expected\n"},
      {"S_Comment \"a\\u30\"", "line 3: bad escape \\u: four hexadecimal digits expected\n"},
      {"S_Comment \"a\"b", "line 3: text after a closing quote\n"},
      {"\"S_Init\"", "line 3: unknown operation \"S_Init\"\n"},
      {"Set NoSuchField 1", "line 3: Set: no scalar field NoSuchField\n"},
      {"Set LGrpScale 1", "line 3: Set: no scalar field LGrpScale\n"},
      {"Set CurWid 1.5", "line 3: Set CurWid: 1.5 is not an integer\n"},
      {"Set CurFont X", "line 3: Set CurFont: X is not a quoted text\n"},
      {"Set WidF 1", "line 3: Set WidF: 1 is not true or false\n"},
      {"Set CurWid", "line 3: Set: 2 arguments expected, got 1\n"},
      {"Esc sideways", "line 3: Esc takes down or up, not sideways\n"},
      {"CopyEntAttr 1 0 1 0", "line 3: CopyEntAttr: no stored entity 1 0\n"},
  };
  for (const Case& c : cases) {
    const RunResult r = RunJgtool(std::string("ConvCol 3\n\n") + c.line + "\nConvCol 4\n");
    EXPECT_EQ(r.status, 2) << c.line;
    EXPECT_EQ(r.out, "3\n") << c.line;
    EXPECT_EQ(r.err, c.err) << c.line;
  }
}

TEST(JgRun, CountsCommentsAndBlankLinesAndTakesCrLf) {
  const RunResult r = RunJgtool(
      "\xEF\xBB\xBF# comment\r\n\r\n  \t\r\nConvCol 10\r\nS_Comment \"a\"\r\nBuffer\r\nbad\r\n");
  EXPECT_EQ(r.status, 2);
  // No carriage return from the script's CR LF line ends may show up here.
  EXPECT_EQ(r.out, "101\nh#a\n");
  EXPECT_EQ(r.err, "line 7: unknown operation bad\n");
}
