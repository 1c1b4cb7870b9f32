// When the close saves the settings file, and when it leaves it alone: a file that holds byte for
// byte what the save would write is not written again; one in any other form is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "Unit1.h"
#include "Utf.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kDefaults = {"50", "50", "-1",  "-1", "0", "-1", "100", "1",
                                            "0",  "2",  "100", "10", "2", "0",  "10",  "2",
                                            "0",  "10", "2",   "10", "1", "3", "100", "10"};

std::string Joined(const std::vector<std::string>& lines, const std::string& end) {
  std::string s;
  for (const std::string& l : lines) s += l + end;
  return s;
}

// What a save of `lines` writes.
std::string Saved(const std::vector<std::string>& lines) {
  return "\xEF\xBB\xBF" + Joined(lines, "\r\n");
}

std::string Utf16LE(const std::string& ascii) {
  std::string s = "\xFF\xFE";
  for (char c : ascii) s += std::string{c, '\0'};
  return s;
}

class SettingsSave : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = NewTempFolder("settings");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dat() const { return dir_ / "w326.dat"; }
  std::string Read() const {
    std::ifstream in(dat(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::unique_ptr<TForm1> Make() const {
    return std::make_unique<TForm1>(std::vector<std::u16string>{},
                                    Utf8ToUtf16((dir_ / "w326.exe").string()));
  }
  fs::path dir_;
};

TEST_F(SettingsSave, WritesOnlyWhatDiffersFromTheFile) {
  std::vector<std::string> other = kDefaults;
  other[2] = "3";
  other[6] = "0.333333333333333";
  std::vector<std::string> longer = kDefaults;
  longer.push_back("extra");
  std::vector<std::string> padded = kDefaults;
  padded[0] = "050";
  struct Row {
    const char* name;
    std::string bytes;
    bool moveWindow;    // the run changes a value before the close
    bool rewritten;     // the close replaces the file
    std::string after;  // the file's bytes afterwards
  };
  const Row rows[] = {
      {"as a save writes it", Saved(kDefaults), false, false, Saved(kDefaults)},
      {"as a save writes other values", Saved(other), false, false, Saved(other)},
      {"the same, then a value changed", Saved(kDefaults), true, true, Saved([] {
         std::vector<std::string> l = kDefaults;
         l[0] = "60";
         return l;
       }())},
      {"no byte-order mark", Joined(kDefaults, "\r\n"), false, true, Saved(kDefaults)},
      {"LF line ends", "\xEF\xBB\xBF" + Joined(kDefaults, "\n"), false, true, Saved(kDefaults)},
      {"no line end after the last line", Saved(kDefaults).substr(0, Saved(kDefaults).size() - 2),
       false, true, Saved(kDefaults)},
      {"a line too many", Saved(longer), false, true, Saved(kDefaults)},
      {"a number written otherwise", Saved(padded), false, true, Saved(kDefaults)},
      {"UTF-16", Utf16LE(Joined(kDefaults, "\r\n")), false, true, Saved(kDefaults)},
      {"a line short", Saved(std::vector<std::string>(kDefaults.begin(), kDefaults.end() - 1)),
       false, true, Saved(kDefaults)},
      // As the earlier version, before the pages of "/R25" and "/R26", saved it.
      {"19 lines", Saved(std::vector<std::string>(kDefaults.begin(), kDefaults.begin() + 19)),
       false, true, Saved(kDefaults)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    fs::remove(dir_ / "held");
    std::ofstream(dat(), std::ios::binary | std::ios::trunc) << r.bytes;
    // A second name of the same file: a replacement gives w326.dat a file of its own, while
    // the link keeps the old one.
    fs::create_hard_link(dat(), dir_ / "held");
    auto f = Make();
    f->FormShow();
    if (r.moveWindow) f->Left = 60;
    f->Button2Click();
    f->FormClose();
    EXPECT_EQ(!fs::equivalent(dat(), dir_ / "held"), r.rewritten);
    EXPECT_EQ(Read(), r.after);
  }
}

TEST_F(SettingsSave, AMissingFileIsWrittenAndThenLeftAlone) {
  for (int run = 0; run < 2; ++run) {
    auto f = Make();
    f->FormShow();
    f->FormClose();
    EXPECT_EQ(Read(), Saved(kDefaults));
    if (run == 0) fs::create_hard_link(dat(), dir_ / "held");
  }
  EXPECT_TRUE(fs::equivalent(dat(), dir_ / "held"));
}

}  // namespace
