// The JSON dump on states that no exchange file produces (set by `jgtool run`), from the built
// jgtool beside this test program: infinities, awkward texts, counts that do not fit their arrays.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "RunTool.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as the tool wrote them. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

struct Dumped {
  // Stays -1 when no temporary folder could be made, so the status check that opens each test
  // fails before the output is looked at.
  int status = -1;
  // Python's strict json.load on the output: 0 when it is valid JSON. Only where the tests' own
  // machine has Python (not inside Windows, where the read cases under Wine compare the dump
  // with the native build's, byte for byte).
  bool jsonChecked = false;
  // Means something only when jsonChecked is set.
  int jsonStatus = -1;
  // Standard output and error together, so a failed check also prints the tool's messages.
  std::string out;
};

// Runs the script with jgtool and checks its output with a strict JSON parser.
Dumped RunDump(const std::string& script) {
  Dumped r;
  const fs::path dir = NewTempFolder("dump");
  if (dir.empty()) return r;
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // script before the tool opens it.
  std::ofstream(dir / "s.jgs", std::ios::binary) << script;
  // The same name twice puts both streams into out.txt, so a stray message on standard error would
  // also spoil the JSON and be noticed.
  r.status = RunInFolder(BuiltProgram("jgtool"), "run s.jgs", dir, "out.txt", "out.txt");
  r.out = ReadAll(dir / "out.txt");
#ifndef _WIN32
  r.jsonChecked = true;
  // The program is a bare name here, found through the search path and not beside the tests. The
  // arguments rely on the POSIX shell for their quotes and for the input redirection. Python's
  // parser would accept a bare Infinity or NaN, but it hands such words to parse_constant, and
  // int("Infinity") raises an error, so the exit status is not 0.
  r.jsonStatus = RunInFolder("python3",
                             "-c 'import json,sys; json.load(sys.stdin, parse_constant=int)' "
                             "<out.txt",
                             dir, "/dev/null", "/dev/null");
#endif
  // With an error code, a folder that cannot be removed neither throws nor fails the test. The
  // removal has to wait until out.txt has been read and parsed.
  std::error_code ec;
  fs::remove_all(dir, ec);
  return r;
}

// Looks for a member that fills whole lines, with a comma behind it or, as the last one, without.
// The line break in front and the end behind make the match exact: "t_MemN":3 is not found in
// "t_MemN":35. A member may itself span several lines, as the filled EntLine array does.
bool Has(const std::string& out, const std::string& member) {
  return out.find("\n" + member + ",\n") != std::string::npos ||
         out.find("\n" + member + "\n") != std::string::npos;
}

// Sends awkward values through the script reader and the dump, and compares the text that comes
// out.
TEST(Dump, SpecialNumbersAndTexts) {
  const Dumped d = RunDump(
      "Set Jikukaku 1E400\n"
      "Set ZumenXsize -1E400\n"
      "Set ZumenYsize 0.1\n"
      "Set w_MjsW -0.0\n"
      "Set w_MjsH 0.333333333333333314829616256247\n"
      "Set w_MjsD 1e-300\n"
      "Set CurFont \"a\\ud800b\\\"\\\\\\n\\t\\u001f\\udc00\"\n"
      "Set ZumenFile \"\\ud842\\udfb7\\u00e9\\u3042\"\n"
      "Set WidF true\n"
      "Dump\n");
  ASSERT_EQ(d.status, 0) << d.out;
  // The exit status is tested only where Python ran; elsewhere jsonStatus is still -1 and would
  // fail for no reason.
  if (d.jsonChecked) {
    EXPECT_EQ(d.jsonStatus, 0) << d.out;
  }
  // JSON has no number for infinity, so it is written as a string.
  EXPECT_TRUE(Has(d.out, "\"Jikukaku\":\"Infinity\"")) << d.out;
  EXPECT_TRUE(Has(d.out, "\"ZumenXsize\":\"-Infinity\""));
  EXPECT_TRUE(Has(d.out, "\"ZumenYsize\":0.1"));
  // The sign of a negative zero is kept.
  EXPECT_TRUE(Has(d.out, "\"w_MjsW\":-0"));
  // The long input is the double nearest to one third, and sixteen digits are enough to read the
  // same double back.
  EXPECT_TRUE(Has(d.out, "\"w_MjsH\":0.3333333333333333"));
  EXPECT_TRUE(Has(d.out, "\"w_MjsD\":1e-300"));
  // Unpaired surrogates as escapes, a pair as one UTF-8 character.
  EXPECT_TRUE(Has(d.out, "\"CurFont\":\"a\\ud800b\\\"\\\\\\u000a\\u0009\\u001f\\udc00\""));
  // The pair d842 dfb7 is U+20BB7, which takes the four bytes F0 A0 AE B7; U+00E9 follows with two
  // bytes and U+3042 with three.
  EXPECT_TRUE(Has(d.out, "\"ZumenFile\":\"\xF0\xA0\xAE\xB7\xC3\xA9\xE3\x81\x82\""));
  EXPECT_TRUE(Has(d.out, "\"WidF\":true"));
  // The script never sets Zusun, so this is the value of a fresh object.
  EXPECT_TRUE(Has(d.out, "\"Zusun\":false"));
}

// A count may be larger than its array or negative, and the dump must neither read past the end
// nor hide the wrong count.
TEST(Dump, CountsThatDoNotFitTheirArrays) {
  // Nothing is appended, so the arrays behind these counts are empty: 5 and 3 are too large for
  // them and -2 is below zero.
  const std::string set = "Set EntLineN 5\nSet t_MemN 3\nSet EntCircN -2\n";
  const Dumped d = RunDump(set + "Dump\n");
  ASSERT_EQ(d.status, 0) << d.out;
  if (d.jsonChecked) {
    EXPECT_EQ(d.jsonStatus, 0) << d.out;
  }
  // The count is written as it was set, while the list holds only entries that exist and the
  // _Length member gives the array's real size, here 0.
  EXPECT_TRUE(Has(d.out, "\"EntLineN\":5"));
  EXPECT_TRUE(Has(d.out, "\"EntLine\":[]"));
  EXPECT_TRUE(Has(d.out, "\"EntLine_Length\":0"));
  EXPECT_TRUE(Has(d.out, "\"t_MemN\":3"));
  EXPECT_TRUE(Has(d.out, "\"t_Mem\":[]"));
  EXPECT_TRUE(Has(d.out, "\"EntCircN\":-2"));
  EXPECT_TRUE(Has(d.out, "\"EntCirc\":[]"));
  // This array has 100 entries from the start, which gives the later 0 after DataFree its meaning.
  EXPECT_TRUE(Has(d.out, "\"IPoints_Length\":100"));

  // After DataFree the fixed arrays are empty too, and listed so.
  const Dumped f = RunDump(set + "DataFree\nDump\n");
  ASSERT_EQ(f.status, 0) << f.out;
  if (f.jsonChecked) {
    EXPECT_EQ(f.jsonStatus, 0) << f.out;
  }
  EXPECT_TRUE(Has(f.out, "\"IPoints\":[]"));
  EXPECT_TRUE(Has(f.out, "\"IPoints_Length\":0"));
  EXPECT_TRUE(Has(f.out, "\"LayName\":[]"));
  EXPECT_TRUE(Has(f.out, "\"LayName_Length\":0"));
  // DataFree empties the arrays but leaves this count at 5, so the dump meets the same mismatch
  // again.
  EXPECT_TRUE(Has(f.out, "\"EntLineN\":5"));
}

// Fixes the set of members and their order, so that dumps can be compared as text. A field added
// to the dump needs its name in keys at the same place, or this test fails.
TEST(Dump, EveryFieldOnceInDeclaredOrder) {
  // One line is read first, so that at least one entity array is not empty.
  const Dumped d = RunDump("ParseTempLine \"0 0 1 1\"\nDump\n");
  ASSERT_EQ(d.status, 0) << d.out;
  if (d.jsonChecked) {
    EXPECT_EQ(d.jsonStatus, 0) << d.out;
  }
  const std::vector<std::string> keys = {"w_FlgLGrp",
                                         "w_FlgLay",
                                         "w_FlgCol",
                                         "w_FlgLtp",
                                         "w_FlgWid",
                                         "w_FlgMjs",
                                         "w_FlgMbs",
                                         "w_FlgFont",
                                         "w_FlgPCol",
                                         "w_FlgSCol",
                                         "w_IPNo",
                                         "w_LGrp",
                                         "w_Lay",
                                         "w_Col",
                                         "w_Ltp",
                                         "w_Wid",
                                         "w_Mjs",
                                         "w_MjsW",
                                         "w_MjsH",
                                         "w_MjsD",
                                         "w_MjsC",
                                         "w_Mbs",
                                         "w_Font",
                                         "w_Attr",
                                         "w_CrvNo",
                                         "w_CrvFl",
                                         "w_DimFl",
                                         "w_PtCol",
                                         "w_SlCol",
                                         "MojiCode",
                                         "Jikukaku",
                                         "ZumenFile",
                                         "LGrpScale",
                                         "ZumenXsize",
                                         "ZumenYsize",
                                         "Mojisyu",
                                         "RGB",
                                         "Zusun",
                                         "AreaX1",
                                         "AreaY1",
                                         "AreaX2",
                                         "AreaY2",
                                         "CurLGrp",
                                         "CurLay",
                                         "CurCol",
                                         "CurLtp",
                                         "CurWid",
                                         "CurMjs",
                                         "CurMjsW",
                                         "CurMjsH",
                                         "CurMjsD",
                                         "CurMjsC",
                                         "CurFont",
                                         "IPoints",
                                         "IPoints_Length",
                                         "IPointN",
                                         "WidF",
                                         "LGrpStat",
                                         "LGrpStat_Length",
                                         "LGrpName",
                                         "LGrpName_Length",
                                         "LayStat",
                                         "LayStat_Length",
                                         "LayName",
                                         "LayName_Length",
                                         "EntN",
                                         "EntNo",
                                         "EntNo_Length",
                                         "EntLineN",
                                         "EntLine",
                                         "EntLine_Length",
                                         "EntSunLine",
                                         "EntCircN",
                                         "EntCirc",
                                         "EntCirc_Length",
                                         "EntArcN",
                                         "EntArc",
                                         "EntArc_Length",
                                         "EntTextN",
                                         "EntText",
                                         "EntText_Length",
                                         "EntPntN",
                                         "EntPnt",
                                         "EntPnt_Length",
                                         "EntMarkN",
                                         "EntMark",
                                         "EntMark_Length",
                                         "EntDimN",
                                         "EntDim",
                                         "EntDim_Length",
                                         "EntBlkN",
                                         "EntBlk",
                                         "EntBlk_Length",
                                         "EntSld2N",
                                         "EntSld2",
                                         "EntSld2_Length",
                                         "EntSld3N",
                                         "EntSld3",
                                         "EntSld3_Length",
                                         "EntSld4N",
                                         "EntSld4",
                                         "EntSld4_Length",
                                         "EntSldCN",
                                         "EntSldC",
                                         "EntSldC_Length",
                                         "EntSldEN",
                                         "EntSldE",
                                         "EntSldE_Length",
                                         "EntSldON",
                                         "EntSldO",
                                         "EntSldO_Length",
                                         "EntSldGN",
                                         "EntSldG",
                                         "EntSldG_Length",
                                         "t_MemN",
                                         "t_Mem",
                                         "t_Mem_Length",
                                         "t_PLineN",
                                         "t_PLine",
                                         "t_PLine_Length",
                                         "aCol",
                                         "aSCol"};
  std::size_t at = 0;
  int members = 0;
  // Counts the lines that start with a quote, which is how a member of the outermost object
  // begins. An array element such as the line below starts with a brace and is not counted.
  for (std::size_t p = d.out.find("\n\""); p != std::string::npos; p = d.out.find("\n\"", p + 1))
    ++members;
  // Catches a member that is not in keys, or one written twice; the ordered search below would
  // pass over both.
  EXPECT_EQ(members, static_cast<int>(keys.size()));
  for (const std::string& k : keys) {
    // The search starts behind the previous hit, so a member that comes too early is reported as
    // missing. The closing quote and colon keep EntLine from matching EntLineN.
    const std::size_t p = d.out.find("\n\"" + k + "\":", at);
    // Has to stop the test: npos + 1 is 0, and the next search would start again from the top.
    ASSERT_NE(p, std::string::npos) << k << " missing or out of order";
    at = p + 1;
  }
  // The text "0 0 1 1" gives one line from (0,0) to (1,1), stamped with the attributes of a fresh
  // object, where colour and line type are 1 and the rest is 0.
  EXPECT_TRUE(Has(d.out,
                  "\"EntLine\":[\n{\"att\":{\"IPNo\":0,\"LGrp\":0,\"Lay\":0,\"Col\":1,\"Ltp\":1,"
                  "\"Wid\":0,\"Attr\":0},\"CrvNo\":0,\"x1\":0,\"y1\":0,\"x2\":1,\"y2\":1}\n]"));
}

}  // namespace
