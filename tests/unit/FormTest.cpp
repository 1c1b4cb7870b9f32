// TForm1 on its control models, over a temporary folder that holds the executable's name, the
// host's JWC_TEMP.TXT and the settings file w326.dat.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "Unit1.h"
#include "Utf.h"

namespace fs = std::filesystem;

namespace {

// The host's file: current layer group 2 and layer 5, a width record, points (10, 20) and
// (13, 24), one selected line.
const char kHost[] =
    "hk 0\r\nlg2\r\nly5\r\nlc1\r\nlt1\r\nlw0\r\nhp1 10 20\r\nhp2 13 24\r\n100 0 100 50\r\n";
const char kHostNoLine[] = "hk 0\r\nlg2\r\nly5\r\nlc1\r\nlt1\r\nlw0\r\nhp1 10 20\r\nhp2 13 24\r\n";
// The same with a second line, crossing the first at (100, 0).
const char kHostTwoLines[] =
    "hk 0\r\nlg2\r\nly5\r\nlc1\r\nlt1\r\nlw0\r\nhp1 10 20\r\nhp2 13 24\r\n100 0 100 50\r\n"
    "0 0 100 0\r\n";

const std::vector<std::string> kDefaultDat = {"50", "50", "-1",  "-1", "0", "-1", "100", "1",
                                              "0",  "2",  "100", "10", "2", "0",  "10",  "2",
                                              "0",  "10", "2",   "10", "1", "3", "100", "10"};

std::u16string U16(const std::string& s) {
  return Utf8ToUtf16(s);
}

// The settings file's lines with some of them changed, by line number from 1.
std::vector<std::string> DatWith(std::initializer_list<std::pair<int, std::string>> changes) {
  std::vector<std::string> lines = kDefaultDat;
  for (const auto& [no, text] : changes) lines[static_cast<std::size_t>(no - 1)] = text;
  return lines;
}

std::vector<std::string> FirstLines(const std::vector<std::string>& lines, std::size_t n) {
  return {lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(n)};
}

std::string Crlf(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = NewTempFolder("form").string();
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::string Path(const std::string& name) const { return (fs::path(dir_) / name).string(); }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }

  std::optional<std::string> Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The lines of a file the tool wrote (CR LF after each, a byte-order mark dropped).
  std::vector<std::string> Lines(const std::string& name) const {
    std::string s = Read(name).value_or("");
    if (s.rfind("\xEF\xBB\xBF", 0) == 0) s.erase(0, 3);
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t p; (p = s.find("\r\n", at)) != std::string::npos; at = p + 2) {
      lines.push_back(s.substr(at, p - at));
    }
    EXPECT_EQ(at, s.size()) << "text after the last CR LF in " << name;
    return lines;
  }

  std::unique_ptr<TForm1> Make(const std::vector<std::string>& args) const {
    std::vector<std::u16string> a;
    for (const std::string& s : args) a.push_back(U16(s));
    return std::make_unique<TForm1>(a, U16(Path("w326")));
  }

  std::string dir_;
};

// What the user does, in the console's words.
void Act(TForm1& f, const std::string& action) {
  const std::size_t eq = action.find('=');
  const std::string key = action.substr(0, eq);
  const std::string value = eq == std::string::npos ? "" : action.substr(eq + 1);
  if (action == "ok") {
    f.Button1Click();
  } else if (action == "cancel") {
    f.Button2Click();
  } else if (key == "EditA1") {
    f.EditA1.Text = U16(value);
  } else if (key == "EditA2") {
    f.EditA2.Text = U16(value);
  } else if (key == "EditA3") {
    f.EditA3.Text = U16(value);
  } else if (key == "ComboBox1") {
    f.ComboBox1.ItemIndex = std::stoi(value);
  } else if (key == "ComboBox2") {
    f.ComboBox2.ItemIndex = std::stoi(value);
  } else if (key == "ComboBox3") {
    f.ComboBox3.ItemIndex = std::stoi(value);
  } else if (key == "ComboBox4") {
    f.ComboBox4.Text = U16(value);
  } else {
    ADD_FAILURE() << "unknown action " << action;
  }
}

// ---- the lifecycle, from start-up to the files left behind ----

struct LifecycleRow {
  const char* name;
  std::vector<std::string> args;
  const char* host;              // JWC_TEMP.TXT before the run (nullptr: none)
  std::vector<std::string> dat;  // w326.dat before the run (empty: none)
  bool shown;                    // FormShow leaves a page waiting
  std::vector<std::string> actions;
  bool openAfterActions;  // the window is still open after them (the close box then closes it)
  std::optional<std::vector<std::string>> temp;  // JWC_TEMP.TXT afterwards; nullopt: untouched
  std::vector<std::string> datAfter;
};

const std::vector<std::string> kStart = {"lg2", "ly5", "lc9", "lt1", "lw0"};

std::vector<std::string> Plus(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const LifecycleRow kLifecycle[] = {
    {"no argument", {}, kHost, {}, true, {}, true, std::nullopt, kDefaultDat},
    {"unknown switch with a layer group chosen",
     {"/r9"},
     kHost,
     DatWith({{3, "3"}}),
     false,
     {},
     false,
     std::vector<std::string>{"lg3", "ly5", "lc9", "lt1", "lw0", "lg2"},
     DatWith({{3, "3"}})},
    {"a number beyond the switches", {"/R99"}, kHost, {}, false, {}, false, kStart, kDefaultDat},
    {"immediate switch",
     {"/R9"},
     kHost,
     {},
     false,
     {},
     false,
     Plus(kStart, {"ci 10 20 5"}),
     kDefaultDat},
    {"immediate switch with layer A chosen",
     {"/R9"},
     kHost,
     DatWith({{4, "10"}}),
     false,
     {},
     false,
     std::vector<std::string>{"lg2", "lyA", "lc9", "lt1", "lw0", "ci 10 20 5", "ly5"},
     DatWith({{4, "10"}})},
    {"picked-line switch without a line",
     {"/R6"},
     kHostNoLine,
     DatWith({{3, "3"}, {4, "4"}}),
     false,
     {},
     false,
     // Nothing drawn, and the host's own layer group and layer come back all the same.
     std::vector<std::string>{"lg3", "ly4", "lc9", "lt1", "lw0", "lg2", "ly5"},
     DatWith({{3, "3"}, {4, "4"}})},
    {"parameter switch with Cancel, the settings' layer group and layer",
     {"/R13"},
     kHost,
     DatWith({{3, "3"}, {4, "4"}}),
     true,
     {"cancel"},
     false,
     std::vector<std::string>{"lg3", "ly4", "lc9", "lt1", "lw0", "lg2", "ly5"},
     DatWith({{3, "3"}, {4, "4"}})},
    {"parameter switch closed by the close box, the settings' layer",
     {"/R10"},
     kHost,
     DatWith({{4, "4"}}),
     true,
     {},
     true,  // then the close box: FormClose with the page still open
     std::vector<std::string>{"lg2", "ly4", "lc9", "lt1", "lw0", "ly5"},
     DatWith({{4, "4"}})},
    // The opening named layer group 2 and layer 4 of the settings; the settings tab is set back
    // to the host's current ones before OK. The geometry went where the opening put it, so the
    // host's layer comes back (its group is the one the opening named, and stays).
    {"parameter switch with the settings set back to the current layers before OK",
     {"/R12"},
     kHost,
     DatWith({{3, "2"}, {4, "4"}}),
     true,
     {"ComboBox1=0", "ComboBox2=0", "ok"},
     false,
     std::vector<std::string>{"lg2", "ly4", "lc9", "lt1", "lw0", "ci 10 20 100", "ci 10 20 110",
                              "ly5"},
     kDefaultDat},
    {"parameter switch with OK",
     {"/R12"},
     kHost,
     {},
     true,
     {"EditA2=-30", "EditA3=10", "ok"},
     false,
     Plus(kStart, {"ci 10 20 100", "ci 10 20 70", "ci 10 20 40", "ci 10 20 10"}),
     DatWith({{12, "-30"}, {13, "10"}})},
    {"parameter switch with a rejected OK",
     {"/R12"},
     kHost,
     {},
     true,
     {"EditA1=7", "EditA2=0", "ok"},
     true,
     kStart,
     DatWith({{11, "7"}, {12, "0"}})},
    {"parameter switch with Cancel",
     {"/R12"},
     kHost,
     {},
     true,
     {"EditA1=7", "cancel"},
     false,
     kStart,
     kDefaultDat},
    {"a rejected OK, corrected",
     {"/R11"},
     kHost,
     {},
     true,
     {"EditA1=1", "ok", "EditA1=2", "ok"},
     false,
     Plus(kStart, {"bz", "pn9", "pt 100 25"}),
     DatWith({{10, "2"}})},
    {"settings page with OK",
     {},
     kHost,
     {},
     true,
     {"ComboBox1=4", "ComboBox2=11", "ComboBox3=19", "ComboBox4=25", "ok"},
     false,
     std::nullopt,
     DatWith({{3, "3"}, {4, "10"}, {5, "19"}, {6, "25"}})},
    // A list whose index lies outside its items has no selection: index -1.
    {"settings page with indexes outside the lists",
     {},
     kHost,
     {},
     true,
     {"ComboBox1=17", "ComboBox2=-3", "ComboBox3=51", "ok"},
     false,
     std::nullopt,
     DatWith({{3, "-2"}, {4, "-2"}, {5, "-1"}})},
};

TEST_F(FormTest, Lifecycle) {
  for (const LifecycleRow& row : kLifecycle) {
    SCOPED_TRACE(row.name);
    fs::remove(Path("JWC_TEMP.TXT"));
    fs::remove(Path("w326.dat"));
    if (row.host) Write("JWC_TEMP.TXT", row.host);
    if (!row.dat.empty()) Write("w326.dat", "\xEF\xBB\xBF" + Crlf(row.dat));

    auto f = Make(row.args);
    f->FormShow();
    EXPECT_EQ(f->ShowWindow, row.shown);
    EXPECT_EQ(f->CloseRequested, !row.shown);
    // Immediate commands never leave the minimised state; a page is shown normally.
    const bool minimised = !row.args.empty() && !row.shown;
    EXPECT_EQ(f->WindowState == TWindowState::wsMinimized, minimised);
    ASSERT_NE(f->JG, nullptr);

    for (const std::string& a : row.actions) Act(*f, a);
    EXPECT_EQ(f->CloseRequested, !row.openAfterActions);
    // Nothing reaches the disk before the close.
    EXPECT_EQ(Read("JWC_TEMP.TXT").value_or(""), row.host ? row.host : "");
    f->FormClose();
    EXPECT_EQ(f->JG, nullptr);
    EXPECT_TRUE(f->CloseRequested);  // however it closed, the form stays closed

    if (row.temp) {
      EXPECT_EQ(Lines("JWC_TEMP.TXT"), *row.temp);
    } else {
      EXPECT_EQ(Read("JWC_TEMP.TXT").value_or("(none)"), row.host ? row.host : "(none)");
    }
    EXPECT_EQ(Read("w326.dat"), "\xEF\xBB\xBF" + Crlf(row.datAfter));
  }
}

TEST_F(FormTest, ClosesOnceAndIgnoresLateClicks) {
  Write("JWC_TEMP.TXT", kHost);
  auto f = Make({"/R12"});
  f->FormShow();
  f->FormShow();  // a second show must not read or emit anything again
  f->EditA1.Text = u"7";
  f->FormClose();
  const std::vector<std::string> written = Lines("JWC_TEMP.TXT");
  EXPECT_EQ(written, kStart);
  fs::remove(Path("JWC_TEMP.TXT"));
  fs::remove(Path("w326.dat"));

  f->Button1Click();
  f->Button2Click();
  f->FormClose();
  EXPECT_FALSE(Read("JWC_TEMP.TXT"));
  EXPECT_FALSE(Read("w326.dat"));
  EXPECT_EQ(f->c12_r, 100);  // the OK after the close took nothing
}

TEST_F(FormTest, ClicksBeforeTheShowDoNothing) {
  auto f = Make({"/R12"});
  f->Button1Click();
  f->Button2Click();
  EXPECT_FALSE(f->CloseRequested);
  f->FormShow();
  EXPECT_TRUE(f->ShowWindow);
}

// A close with no store has nothing to restore into and writes nothing, whatever the opening
// named: a start-up that stopped after reading the settings but before the store was made (out
// of memory), and a front end that dropped the store after a page's opening.
TEST_F(FormTest, CloseWithoutAStoreWritesNothing) {
  const std::vector<std::string> dat = DatWith({{3, "3"}, {4, "4"}});
  for (const bool opened : {false, true}) {
    SCOPED_TRACE(opened ? "store dropped after the opening" : "start-up stopped at the store");
    Write("JWC_TEMP.TXT", kHost);
    Write("w326.dat", "\xEF\xBB\xBF" + Crlf(dat));
    auto f = Make({"/R13"});
    if (opened) {
      f->FormShow();
      ASSERT_TRUE(f->ShowWindow);
      f->JG.reset();
    } else {
      f->DatFile = U16(Path("w326.dat"));
      f->OpenDatFile();
      ASSERT_EQ(f->lgrp, 3);
    }
    f->FormClose();
    EXPECT_EQ(Read("JWC_TEMP.TXT"), kHost);
    EXPECT_EQ(Lines("w326.dat"), dat);
    EXPECT_TRUE(f->CloseRequested);
  }
}

TEST_F(FormTest, PathsComeFromTheExecutableName) {
  struct Row {
    std::string exe, appPath, datFile;
  };
  const std::string d = dir_ + "/";
  const Row rows[] = {
      {d + "w326", d, d + "w326.dat"},
      {d + "w326.exe", d, d + "w326.dat"},
      {d + "tool.v2/w326", d + "tool.v2/", d + "tool.v2/w326.dat"},
      {d + "w326.tar.gz", d, d + "w326.tar.dat"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.exe);
    TForm1 f({u"/R9"}, U16(r.exe));
    f.FormShow();
    EXPECT_EQ(f.AppPath, U16(r.appPath));
    EXPECT_EQ(f.DatFile, U16(r.datFile));
  }
}

TEST_F(FormTest, ExchangeFileBesideTheExecutable) {
  // The host's file is found in the tool's folder, not in the working directory.
  fs::create_directory(Path("tool"));
  Write("tool/JWC_TEMP.TXT", kHost);
  TForm1 f({u"/R9"}, U16(Path("tool/w326")));
  f.FormShow();
  f.FormClose();
  EXPECT_EQ(Lines("tool/JWC_TEMP.TXT"), Plus(kStart, {"ci 10 20 5"}));
  EXPECT_TRUE(Read("tool/w326.dat"));
}

// ---- the pages ----

TEST_F(FormTest, WindowCaptionsAndButtons) {
  auto f = Make({});
  f->FormShow();
  EXPECT_EQ(f->Caption, u"w326 - 補助線の作図");
  EXPECT_EQ(std::u16string(kAppTitle), f->Caption);
  EXPECT_EQ(f->TabSheet1.Caption, u"作図(&1)");
  EXPECT_EQ(f->TabSheet2.Caption, u"設定(&2)");
  EXPECT_EQ(f->Label1.Caption, u"レイヤグループ");
  EXPECT_EQ(f->Label2.Caption, u"レイヤ");
  EXPECT_EQ(f->Label3.Caption, u"線\u3000種");
  EXPECT_EQ(f->Label4.Caption, u"線\u3000幅");
  EXPECT_EQ(f->Button1.Caption, u"ＯＫ (&Y)");
  EXPECT_TRUE(f->Button1.Default);
  EXPECT_EQ(f->Button2.Caption, u"キャンセル (&N)");
  EXPECT_TRUE(f->Button2.Cancel);
  EXPECT_EQ(f->ActivePage, &f->TabSheet2);
  // Without a switch the parameter page stays empty.
  for (const TEditModel* e : {&f->EditA1, &f->EditA2, &f->EditA3}) EXPECT_FALSE(e->Visible);
  for (const TLabelModel* l : {&f->LabelA1, &f->LabelA2, &f->LabelA3}) EXPECT_FALSE(l->Visible);
}

TEST_F(FormTest, SettingsPageItems) {
  auto f = Make({});
  f->FormShow();
  const auto& g = f->ComboBox1.Items;
  ASSERT_EQ(g.size(), 17u);
  // Half-width katakana, as the host's own lists show them.
  EXPECT_EQ(g[0], u"現在\uFF9A\uFF72\uFF94\uFF78\uFF9E\uFF99\uFF70\uFF8C\uFF9F");
  EXPECT_EQ(g[1], u"\uFF9A\uFF72\uFF94\uFF78\uFF9E\uFF99\uFF70\uFF8C\uFF9F[0]");
  EXPECT_EQ(g[11], u"ﾚｲﾔｸﾞﾙｰﾌﾟ[A]");
  EXPECT_EQ(g[16], u"ﾚｲﾔｸﾞﾙｰﾌﾟ[F]");
  const auto& l = f->ComboBox2.Items;
  ASSERT_EQ(l.size(), 17u);
  EXPECT_EQ(l[0], u"現在レイヤ");
  EXPECT_EQ(l[11], u"レイヤ(A)");
  const auto& t = f->ComboBox3.Items;
  ASSERT_EQ(t.size(), 51u);
  EXPECT_EQ(t[0], u"現在線種");
  EXPECT_EQ(t[1], u"線種1");
  EXPECT_EQ(t[9], u"線種9");
  EXPECT_EQ(t[10], u"ランダム線1");
  EXPECT_EQ(t[14], u"ランダム線5");
  EXPECT_EQ(t[15], u"倍長線種1");
  EXPECT_EQ(t[18], u"倍長線種4");
  EXPECT_EQ(t[19], u"SXF-1");
  EXPECT_EQ(t[50], u"SXF-32");
  const std::vector<std::u16string> widths = {u"",   u"10", u"15", u"20", u"25", u"30", u"35",
                                              u"40", u"45", u"50", u"60", u"80", u"100"};
  EXPECT_EQ(f->ComboBox4.Items, widths);
}

TEST_F(FormTest, SettingsPageShowsTheStoredValues) {
  struct Row {
    const char* name;
    std::vector<std::string> dat;
    int i1, i2, i3;
    std::u16string width;
    std::vector<std::string> datAfterOk;
  };
  const Row rows[] = {
      {"defaults", kDefaultDat, 0, 0, 0, u"", kDefaultDat},
      {"chosen", DatWith({{3, "15"}, {4, "0"}, {5, "50"}, {6, "0"}}), 16, 1, 50, u"0",
       DatWith({{3, "15"}, {4, "0"}, {5, "50"}, {6, "0"}})},
      // Values without an item leave their list unselected; OK then stores index - 1 for the
      // layer lists and -1 for the line type.
      {"out of range", DatWith({{3, "16"}, {4, "-2"}, {5, "51"}, {6, "30000"}}), -1, -1, -1,
       u"30000", DatWith({{3, "-2"}, {4, "-2"}, {5, "-1"}, {6, "30000"}})},
      {"extremes", DatWith({{3, "2147483647"}, {4, "-2147483648"}, {5, "-1"}}), -1, -1, -1, u"",
       DatWith({{3, "-2"}, {4, "-2"}, {5, "-1"}})},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Write("w326.dat", Crlf(r.dat));
    auto f = Make({});
    f->FormShow();
    EXPECT_EQ(f->ComboBox1.ItemIndex, r.i1);
    EXPECT_EQ(f->ComboBox2.ItemIndex, r.i2);
    EXPECT_EQ(f->ComboBox3.ItemIndex, r.i3);
    EXPECT_EQ(f->ComboBox4.Text, r.width);
    EXPECT_EQ(f->ComboBox4.ItemIndex, -1);
    f->Button1Click();
    EXPECT_TRUE(f->CloseRequested);
    f->FormClose();
    EXPECT_EQ(Lines("w326.dat"), r.datAfterOk);
  }
}

TEST_F(FormTest, ParameterPagePerSwitch) {
  struct Row {
    const char* sw;
    std::vector<std::u16string> captions;  // one per visible row
    std::vector<std::u16string> texts;
  };
  const Row rows[] = {
      {"/R10", {u"半\u3000径", u"偏平率", u"傾き角度[°]"}, {u"100", u"1", u"0"}},
      {"/R11", {u"分割数"}, {u"2"}},
      {"/R12", {u"開始半径", u"半径増分", u"作図数"}, {u"100", u"10", u"2"}},
      {"/R13", {u"角度\uFF3B°\uFF3D", u"距離増分", u"作図数"}, {u"0", u"10", u"2"}},
      {"/R14", {u"角度［°］", u"距離増分", u"作図数"}, {u"0", u"10", u"2"}},
      {"/R25", {u"距離", u"作図数"}, {u"10", u"1"}},
      {"/R26", {u"分割数"}, {u"3"}},
      {"/R28", {u"半\u3000径"}, {u"100"}},
      {"/R29", {u"半\u3000径"}, {u"10"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.sw);
    auto f = Make({r.sw});
    f->FormShow();
    EXPECT_EQ(f->ActivePage, &f->TabSheet1);
    EXPECT_EQ(f->WindowState, TWindowState::wsNormal);
    const TLabelModel* labels[] = {&f->LabelA1, &f->LabelA2, &f->LabelA3};
    const TEditModel* edits[] = {&f->EditA1, &f->EditA2, &f->EditA3};
    for (std::size_t i = 0; i < 3; ++i) {
      const bool shown = i < r.captions.size();
      EXPECT_EQ(labels[i]->Visible, shown) << i;
      EXPECT_EQ(edits[i]->Visible, shown) << i;
      if (!shown) continue;
      EXPECT_EQ(labels[i]->Caption, r.captions[i]);
      EXPECT_EQ(edits[i]->Text, r.texts[i]);
    }
    // The settings page is filled as well.
    EXPECT_EQ(f->ComboBox3.Items.size(), 51u);
  }
}

TEST_F(FormTest, ParameterPageShowsLoadedValues) {
  Write("w326.dat", Crlf(DatWith({{7, "abc"}, {8, "0.333333333333333"}, {9, "-45.5"}})));
  auto f = Make({"/R10"});
  f->FormShow();
  EXPECT_EQ(f->EditA1.Text, u"0");  // a malformed line reads as 0, not as the default
  EXPECT_EQ(f->EditA2.Text, u"0.333333333333333");
  EXPECT_EQ(f->EditA3.Text, u"-45.5");
}

// ---- OK: taking and testing the parameters ----

struct OkRow {
  const char* sw;
  std::vector<std::string> edits;  // EditA1, EditA2, EditA3 as typed
  bool accepted;
  std::vector<std::string> datLines;  // lines 7 on of the settings file afterwards
  const char* host = kHost;           // JWC_TEMP.TXT
};

const std::vector<std::string> kParamDefaults(kDefaultDat.begin() + 6, kDefaultDat.end());

std::vector<std::string> ParamsWith(std::initializer_list<std::pair<int, std::string>> changes) {
  std::vector<std::string> lines = kParamDefaults;
  for (const auto& [no, text] : changes) lines[static_cast<std::size_t>(no - 7)] = text;
  return lines;
}

TEST_F(FormTest, OkTestsEachParameter) {
  const OkRow rows[] = {
      {"/R10", {"100", "1", "0"}, true, kParamDefaults},
      {"/R10", {"5", "0.5", "-30"}, true, ParamsWith({{7, "5"}, {8, "0.5"}, {9, "330"}})},
      {"/R10", {"5", "0.5", "720"}, true, ParamsWith({{7, "5"}, {8, "0.5"}, {9, "0"}})},
      // Rejected: the values are kept as typed, the angle not normalised.
      {"/R10", {"5", "0", "-30"}, false, ParamsWith({{7, "5"}, {8, "0"}, {9, "-30"}})},
      {"/R10", {"1e-10", "1", "0"}, false, ParamsWith({{7, "1E-10"}})},
      {"/R10", {"abc", "1", "0"}, false, ParamsWith({{7, "0"}})},
      {"/R10", {"2e-10", "2e-10", "0"}, true, ParamsWith({{7, "2E-10"}, {8, "2E-10"}})},
      {"/R11", {"1"}, false, ParamsWith({{10, "1"}})},
      {"/R11", {"2"}, true, ParamsWith({{10, "2"}})},
      {"/R11", {"10000"}, true, ParamsWith({{10, "10000"}})},
      {"/R11", {"10001"}, false, ParamsWith({{10, "10001"}})},
      {"/R11", {"2.5"}, false, ParamsWith({{10, "0"}})},
      {"/R12", {"100", "-30", "10"}, true, ParamsWith({{12, "-30"}, {13, "10"}})},
      {"/R12", {"1e-10", "10", "2"}, false, ParamsWith({{11, "1E-10"}})},
      {"/R12", {"100", "-1e-10", "2"}, false, ParamsWith({{12, "-1E-10"}})},
      {"/R12", {"100", "10", "0"}, false, ParamsWith({{13, "0"}})},
      {"/R12", {"100", "10", "10001"}, false, ParamsWith({{13, "10001"}})},
      {"/R12", {"100", "10", "10000"}, true, ParamsWith({{13, "10000"}})},
      // The angles of /R13 and /R14 are normalised before the test, accepted or not.
      {"/R13", {"725", "10", "2"}, true, ParamsWith({{14, "5"}})},
      {"/R13", {"-725", "0", "2"}, false, ParamsWith({{14, "355"}, {15, "0"}})},
      {"/R13", {"-1e-20", "10", "2"}, true, ParamsWith({{14, "0"}})},
      {"/R13", {"0.1", "10", "2"}, true, ParamsWith({{14, "0.1"}})},  // no turn added and taken
      {"/R13", {"360", "-5", "1"}, true, ParamsWith({{14, "0"}, {15, "-5"}, {16, "1"}})},
      {"/R13", {"0", "10", "-1"}, false, ParamsWith({{16, "-1"}})},
      {"/R13", {"0", "10", "10000"}, true, ParamsWith({{16, "10000"}})},
      {"/R13", {"0", "10", "10001"}, false, ParamsWith({{16, "10001"}})},
      {"/R14", {"-90", "-10", "3"}, true, ParamsWith({{17, "270"}, {18, "-10"}, {19, "3"}})},
      {"/R14", {"10", "1e-11", "3"}, false, ParamsWith({{17, "10"}, {18, "1E-11"}, {19, "3"}})},
      {"/R14", {"0", "10", "0"}, false, ParamsWith({{19, "0"}})},
      {"/R14", {"0", "10", "1"}, true, ParamsWith({{19, "1"}})},
      {"/R14", {"0", "10", "10000"}, true, ParamsWith({{19, "10000"}})},
      {"/R14", {"0", "10", "10001"}, false, ParamsWith({{19, "10001"}})},
      // So large that a turn of 360 no longer changes it: it still ends, at the exact remainder.
      {"/R14", {"1e20", "10", "2"}, true, ParamsWith({{17, "280"}})},
      {"/R14", {"-1.7976931348623157e308", "10", "2"}, true, ParamsWith({{17, "232"}})},
      // A distance either way, but not none; a count of 1 to 10000.
      {"/R25", {"-2.5", "3"}, true, ParamsWith({{20, "-2.5"}, {21, "3"}})},
      {"/R25", {"0", "1"}, false, ParamsWith({{20, "0"}})},
      {"/R25", {"1e-10", "1"}, false, ParamsWith({{20, "1E-10"}})},
      {"/R25", {"-1e-10", "1"}, false, ParamsWith({{20, "-1E-10"}})},
      {"/R25", {"2e-10", "1"}, true, ParamsWith({{20, "2E-10"}})},
      {"/R25", {"10", "0"}, false, ParamsWith({{21, "0"}})},
      {"/R25", {"10", "10000"}, true, ParamsWith({{21, "10000"}})},
      {"/R25", {"10", "10001"}, false, ParamsWith({{21, "10001"}})},
      // Two parts at least, and two picked lines.
      {"/R26", {"1"}, false, ParamsWith({{22, "1"}}), kHostTwoLines},
      {"/R26", {"2"}, true, ParamsWith({{22, "2"}}), kHostTwoLines},
      {"/R26", {"10000"}, true, ParamsWith({{22, "10000"}}), kHostTwoLines},
      {"/R26", {"10001"}, false, ParamsWith({{22, "10001"}}), kHostTwoLines},
      {"/R26", {"4"}, false, ParamsWith({{22, "4"}})},
      {"/R28", {"50"}, true, ParamsWith({{23, "50"}})},
      {"/R28", {"1e-10"}, false, ParamsWith({{23, "1E-10"}})},
      {"/R28", {"-5"}, false, ParamsWith({{23, "-5"}})},
      {"/R29", {"2e-10"}, true, ParamsWith({{24, "2E-10"}})},
      {"/R29", {"0"}, false, ParamsWith({{24, "0"}})},
  };
  for (const OkRow& r : rows) {
    SCOPED_TRACE(std::string(r.sw) + " " + r.edits[0]);
    fs::remove(Path("w326.dat"));
    Write("JWC_TEMP.TXT", r.host);
    auto f = Make({r.sw});
    f->FormShow();
    TEditModel* edits[] = {&f->EditA1, &f->EditA2, &f->EditA3};
    for (std::size_t i = 0; i < r.edits.size(); ++i) edits[i]->Text = U16(r.edits[i]);
    const int before = f->JG->t_MemN;
    f->Button1Click();
    EXPECT_EQ(f->CloseRequested, r.accepted);
    if (!r.accepted) {
      EXPECT_EQ(f->JG->t_MemN, before);  // nothing drawn
      for (std::size_t i = 0; i < r.edits.size(); ++i) EXPECT_EQ(edits[i]->Text, U16(r.edits[i]));
    }
    f->FormClose();
    const std::vector<std::string> dat = Lines("w326.dat");
    ASSERT_EQ(dat.size(), kDefaultDat.size());
    EXPECT_EQ(std::vector<std::string>(dat.begin() + 6, dat.end()), r.datLines);
  }
}

TEST_F(FormTest, OkTakesTheWidthText) {
  struct Row {
    std::u16string text;
    int wid;
  };
  const Row rows[] = {{u"", -1}, {u"25", 25}, {u"abc", 0}, {u" 30", 30}, {u"30 ", 0}};
  for (const Row& r : rows) {
    auto f = Make({});
    f->FormShow();
    f->ComboBox4.Text = r.text;
    f->Button1Click();
    EXPECT_EQ(f->wid, r.wid) << Utf16ToUtf8(r.text);
  }
}

TEST_F(FormTest, PickedLineSwitchesNeedALine) {
  Write("JWC_TEMP.TXT", kHostNoLine);
  auto f = Make({"/R14"});
  f->FormShow();
  f->Button1Click();
  f->Button1Click();
  EXPECT_FALSE(f->CloseRequested);
  f->FormClose();
  EXPECT_EQ(Lines("JWC_TEMP.TXT"), kStart);
}

// ---- the settings file ----

TEST_F(FormTest, SettingsFileForms) {
  struct Row {
    const char* name;
    std::string bytes;
    std::vector<std::string> after;  // as written back at the close
  };
  const std::string utf16 = [] {
    std::string s = "\xFF\xFE";
    for (char c : std::string("60\r\n70\r\n1\r\n2\r\n3\r\n4\r\n")) s += std::string{c, '\0'};
    return s;
  }();
  const Row rows[] = {
      {"five lines", "10\r\n20\r\n3\r\n4\r\n5\r\n",
       DatWith({{1, "10"}, {2, "20"}, {3, "3"}, {4, "4"}, {5, "5"}})},
      {"a line too many, no BOM", Crlf(DatWith({{24, "7"}})) + "extra\r\n", DatWith({{24, "7"}})},
      // The earlier version's 19 lines: the later pages' fields keep their defaults.
      {"19 lines", Crlf(FirstLines(DatWith({{12, "-5"}, {19, "7"}}), 19)),
       DatWith({{12, "-5"}, {19, "7"}})},
      {"19 lines, the last changed", Crlf(std::vector<std::string>(19, "3")),
       [] {
         std::vector<std::string> l(19, "3");
         l.insert(l.end(), kDefaultDat.begin() + 19, kDefaultDat.end());
         return l;
       }()},
      {"lone CR", "-5\r-6\r", DatWith({{1, "-5"}, {2, "-6"}})},
      {"malformed lines", "x\n\n1.5\n0x1F\n$a\n-0\n1e\n.5\n5.\n",
       DatWith({{1, "0"},
                {2, "0"},
                {3, "0"},
                {4, "31"},
                {5, "10"},
                {6, "0"},
                {7, "0"},
                {8, "0.5"},
                {9, "5"}})},
      {"UTF-16", utf16, DatWith({{1, "60"}, {2, "70"}, {3, "1"}, {4, "2"}, {5, "3"}, {6, "4"}})},
      {"UTF-8 with BOM",
       "\xEF\xBB\xBF"
       "1\r\n2\r\n",
       DatWith({{1, "1"}, {2, "2"}})},
      {"empty", "", kDefaultDat},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Write("w326.dat", r.bytes);
    auto f = Make({});
    f->FormShow();
    f->Button2Click();
    f->FormClose();
    EXPECT_EQ(Read("w326.dat"), "\xEF\xBB\xBF" + Crlf(r.after));
  }
}

TEST_F(FormTest, OpenDatFileSetsThePosition) {
  Write("w326.dat", "-1200\r\n3000\r\n");
  auto f = Make({"/R12"});
  f->FormShow();
  EXPECT_EQ(f->Left, -1200);
  EXPECT_EQ(f->Top, 3000);
  // The front end copies the window's normal placement back before the close.
  f->Left = 77;
  f->Top = 88;
  f->Button2Click();
  f->FormClose();
  EXPECT_EQ(Lines("w326.dat"), DatWith({{1, "77"}, {2, "88"}}));
}

TEST_F(FormTest, ThirdIsSavedWithFifteenDigits) {
  Write("JWC_TEMP.TXT", kHost);
  auto f = Make({"/R12"});
  f->FormShow();
  f->EditA1.Text = u"0.33333333333333333333";
  f->Button1Click();
  f->FormClose();
  EXPECT_EQ(Lines("w326.dat")[10], "0.333333333333333");
  auto g = Make({"/R12"});
  g->FormShow();
  EXPECT_EQ(g->c12_r, 0.333333333333333);
}

// A write that breaks off half-way (a full disk, a quota) loses nothing: the settings file is
// replaced whole or not at all.
TEST_F(FormTest, FailedSettingsWriteKeepsTheOldFile) {
  const std::string settings = "\xEF\xBB\xBF" + Crlf(DatWith({{3, "3"}}));
  Write("w326.dat", settings);
  auto f = Make({});
  f->FormShow();
  EXPECT_EQ(f->lgrp, 3);
  f->Left = 60;  // a change, or the close would leave the file alone

#ifdef _WIN32
  GTEST_SKIP() << "cuts the write short with a file size limit, which Windows does not have";
#else
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit small = old;
  small.rlim_cur = 10;  // bytes: the file is cut after its third line
  void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  f->FormClose();
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);

  // The settings of the last run stay as they were, rather than none; no temporary is left.
  EXPECT_EQ(Read("w326.dat"), settings);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
#endif
}

TEST_F(FormTest, SettingsFileThatIsAFolder) {
  fs::create_directory(Path("w326.dat"));
  Write("JWC_TEMP.TXT", kHost);
  auto f = Make({"/R9"});
  f->FormShow();
  EXPECT_EQ(f->lgrp, -1);
  f->FormClose();
  EXPECT_TRUE(fs::is_directory(Path("w326.dat")));
  EXPECT_EQ(Lines("JWC_TEMP.TXT"), Plus(kStart, {"ci 10 20 5"}));
}

// ---- the commands ----

struct Pt {
  double x, y;
};

std::vector<Pt> PointsOf(const TJGdata& jg, int from) {
  std::vector<Pt> pts;
  for (int i = from; i < jg.t_MemN; ++i) {
    const std::string l = Utf16ToUtf8(jg.t_Mem[static_cast<std::size_t>(i)]);
    if (l.rfind("pt ", 0) != 0) continue;
    std::istringstream s(l.substr(3));
    Pt p{};
    s >> p.x >> p.y;
    pts.push_back(p);
  }
  return pts;
}

void ExpectPoints(const std::vector<Pt>& got, const std::vector<Pt>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << "point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << "point " << i;
  }
}

class CommandTest : public FormTest {
 protected:
  std::unique_ptr<TForm1> Run(const std::string& sw, const std::string& host,
                              const std::vector<std::string>& edits) {
    Write("JWC_TEMP.TXT", host);
    auto f = Make({sw});
    f->FormShow();
    start_ = f->JG->t_MemN;
    TEditModel* e[] = {&f->EditA1, &f->EditA2, &f->EditA3};
    for (std::size_t i = 0; i < edits.size(); ++i) e[i]->Text = U16(edits[i]);
    f->Button1Click();
    EXPECT_TRUE(f->CloseRequested);
    return f;
  }
  std::vector<std::string> Drawn(const TForm1& f) const {
    std::vector<std::string> out;
    for (int i = start_; i < f.JG->t_MemN; ++i) {
      out.push_back(Utf16ToUtf8(f.JG->t_Mem[static_cast<std::size_t>(i)]));
    }
    return out;
  }
  int start_ = 0;
};

constexpr double kDeg = 3.14159265358979 / 180;

TEST_F(CommandTest, DivisionPointsInStoreOrderOfKinds) {
  // Arcs and a circle come before the line in the file; the points still go lines, circles,
  // arcs.
  const std::string host =
      "hp1 0 0\r\n"
      "ci 0 0 1 0 90 1 0\r\n"       // open arc
      "ci 10 0 2 30 30 0.5 90\r\n"  // ends meet: whole, starting from 0
      "ci 20 0 1 350 10 1 0\r\n"    // wraps through 0
      "ci 30 0 1 0 720 1 0\r\n"     // two turns count as one
      "ci 0 10 1\r\n"
      "0 0 10 0\r\n";
  auto f = Run("/R11", host, {"4"});
  const std::vector<std::string> drawn = Drawn(*f);
  ASSERT_GE(drawn.size(), 2u);
  EXPECT_EQ(drawn[0], "bz");
  EXPECT_EQ(drawn[1], "pn9");
  std::vector<Pt> want = {{2.5, 0}, {5, 0}, {7.5, 0}};  // the line
  for (int i = 0; i < 4; ++i)
    want.push_back({std::cos(i * 90 * kDeg), 10 + std::sin(i * 90 * kDeg)});
  for (int i = 1; i < 4; ++i)
    want.push_back({std::cos(i * 22.5 * kDeg), std::sin(i * 22.5 * kDeg)});
  for (int i = 1; i <= 4; ++i) {
    // (2 cos t, 1 sin t) turned by 90 degrees: (-sin t, 2 cos t).
    const double t = i * 90 * kDeg;
    want.push_back({10 - std::sin(t), 2 * std::cos(t)});
  }
  for (int i = 1; i < 4; ++i) {
    const double t = (350 + i * 5) * kDeg;
    want.push_back({20 + std::cos(t), std::sin(t)});
  }
  for (int i = 1; i <= 4; ++i)
    want.push_back({30 + std::cos(i * 90 * kDeg), std::sin(i * 90 * kDeg)});
  ExpectPoints(PointsOf(*f->JG, start_), want);
}

TEST_F(CommandTest, DivisionPointsOnArcsOfHugeAngles) {
  // Spans no turn of 360 can reduce: every loop still ends, with a point count an arc can have.
  const std::string host =
      "ci 0 0 1 0 1e20 1 0\r\n"  // a span of 1e20: 280 degrees, open
      "ci 0 0 1 1e20 0 1 0\r\n"  // -1e20: 80 degrees, open
      "ci 0 0 1 -1.7976931348623157e308 1.7976931348623157e308 1 0\r\n";  // +inf: whole
  auto f = Run("/R11", host, {"3"});
  const std::vector<Pt> pts = PointsOf(*f->JG, start_);
  EXPECT_EQ(pts.size(), 2u + 2u + 3u);
  for (const Pt& p : pts) EXPECT_NEAR(std::hypot(p.x, p.y), 1, 1e-9);
}

TEST_F(CommandTest, ConcentricCirclesStopBeforeZero) {
  struct Row {
    std::vector<std::string> edits;
    std::vector<std::string> circles;
  };
  const Row rows[] = {
      {{"100", "-30", "10"}, {"ci 1 2 100", "ci 1 2 70", "ci 1 2 40", "ci 1 2 10"}},
      {{"100", "-100", "10"}, {"ci 1 2 100"}},
      {{"100", "-50", "10"}, {"ci 1 2 100", "ci 1 2 50"}},
      {{"5", "2.5", "3"}, {"ci 1 2 5", "ci 1 2 7.5", "ci 1 2 10"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.edits[1]);
    auto f = Run("/R12", "hp1 1 2\r\n", r.edits);
    EXPECT_EQ(Drawn(*f), r.circles);
  }
}

// A store emptied by hand (DataFree) before the OK has no indicated points left: the command
// works from the origin rather than reading the emptied list.
TEST_F(CommandTest, AFreedStoreHasNoIndicatedPoints) {
  Write("JWC_TEMP.TXT", "hp1 1 2\r\n");
  auto f = Make({"/R12"});
  f->FormShow();
  f->JG->DataFree();
  f->EditA3.Text = u"1";
  f->Button1Click();
  ASSERT_TRUE(f->CloseRequested);
  ASSERT_EQ(f->JG->t_MemN, 1);
  EXPECT_EQ(f->JG->t_Mem[0], u"ci 0 0 100");
}

TEST_F(CommandTest, CircleOrEllipse) {
  struct Row {
    std::vector<std::string> edits;
    std::string drawn;
  };
  const Row rows[] = {
      {{"100", "1", "0"}, "ci 1 2 100"},
      {{"100", "1.00000000001", "45"}, "ci 1 2 100"},
      {{"100", "1.5", "-30"}, "ci 1 2 100 0 0 1.5 340"},  // axis 10 + 330, not reduced again
      {{"100", "0.5", "355"}, "ci 1 2 100 0 0 0.5 365"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.edits[1]);
    auto f = Run("/R10", "hk 10\r\nhp1 1 2\r\n", r.edits);
    EXPECT_EQ(Drawn(*f), std::vector<std::string>{r.drawn});
  }
}

// The end points of an endless line, parsed.
struct Seg {
  double x1, y1, x2, y2;
};

std::vector<Seg> SegmentsOf(const std::vector<std::string>& lines) {
  std::vector<Seg> segs;
  for (const std::string& l : lines) {
    std::istringstream s(l);
    Seg g{};
    if (s >> g.x1 >> g.y1 >> g.x2 >> g.y2) segs.push_back(g);
  }
  return segs;
}

TEST_F(CommandTest, ParallelSeriesDirections) {
  struct Row {
    const char* sw;
    const char* host;
    std::vector<std::string> edits;
    double dirDeg;         // where the first end of each line points
    std::vector<Pt> mids;  // the centre of each line
  };
  const Row rows[] = {
      {"/R13", "hk 0\r\nhp1 5 5\r\n", {"90", "10", "3"}, 90, {{5, 5}, {-5, 5}, {-15, 5}}},
      {"/R13", "hk 30\r\nhp1 0 0\r\n", {"-30", "-2", "2"}, 0, {{0, 0}, {0, -2}}},
      // Direction 270 is reduced to 90: the series goes towards smaller x.
      {"/R14", "hp2 5 5\r\n0 0 0 -5\r\n", {"0", "10", "2"}, 90, {{5, 5}, {-5, 5}}},
      {"/R14",
       "hp2 0 0\r\n10 0 0 0\r\n",
       {"45", "1", "2"},
       45,
       {{0, 0}, {-std::sqrt(0.5), std::sqrt(0.5)}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.sw) + " " + r.edits[0]);
    auto f = Run(r.sw, r.host, r.edits);
    const std::vector<Seg> segs = SegmentsOf(Drawn(*f));
    ASSERT_EQ(segs.size(), r.mids.size());
    for (std::size_t i = 0; i < segs.size(); ++i) {
      const Seg& g = segs[i];
      EXPECT_NEAR((g.x1 + g.x2) / 2, r.mids[i].x, 1e-6);
      EXPECT_NEAR((g.y1 + g.y2) / 2, r.mids[i].y, 1e-6);
      EXPECT_NEAR(std::hypot(g.x1 - g.x2, g.y1 - g.y2), 1e8, 1e-6);
      EXPECT_NEAR(g.x1 - r.mids[i].x, 5e7 * std::cos(r.dirDeg * kDeg), 1e-6);
      EXPECT_NEAR(g.y1 - r.mids[i].y, 5e7 * std::sin(r.dirDeg * kDeg), 1e-6);
    }
  }
}

// "/R17" runs at once: the points are in the buffer when the show handler returns.
class StepPointsTest : public FormTest {
 protected:
  std::vector<Pt> Points(const std::string& host, const std::string& step) {
    Write("JWC_TEMP.TXT", host);
    form_ = Make({"/R17", step});
    form_->FormShow();
    EXPECT_TRUE(form_->CloseRequested);
    return form_->JG ? PointsOf(*form_->JG, 0) : std::vector<Pt>{};
  }
  std::unique_ptr<TForm1> form_;
};

TEST_F(StepPointsTest, AtMostTenThousandOnEachEntity) {
  // Every kind of entity, and both starts of an arc (from 0 on a whole one, one step in on an
  // open one), each far from the others, with a step that would give far more points.
  const std::string host =
      "0 0 1 0\r\n"
      "ci 100 0 1\r\n"
      "ci 200 0 1 0 360 1 0\r\n"
      "ci 300 0 1 10 350 1 0\r\n"
      "ci 400 0 1 0 360 0.5 20\r\n"
      "ci 500 0 1 10 350 2 20\r\n";
  const std::vector<Pt> pts = Points(host, "1e-6");
  std::vector<int> count(6, 0);
  for (const Pt& p : pts) {
    const long slot = std::lround(p.x / 100);
    ASSERT_GE(slot, 0);
    ASSERT_LT(slot, 6);
    ++count[static_cast<std::size_t>(slot)];
  }
  for (int n : count) EXPECT_EQ(n, 10000);
}

TEST_F(StepPointsTest, FlattenedEllipseIsWalkedAsItsSegment) {
  // Flattened to 1e-8, the arc of radius 1 from 30 to 300 degrees runs along the x axis from
  // cos 30 to -1 and back to cos 300 = 0.5, to within 1e-15 in length: the k-th point lies
  // k * 0.3 along that path. The walk has to turn sharply at -1, inside a piece of the span.
  const std::vector<Pt> pts = Points("ci 0 0 1 30 300 1e-8 0\r\n", "0.3");
  const double start = std::sqrt(3.0) / 2, total = (start + 1) + 1.5;
  ASSERT_EQ(pts.size(), static_cast<std::size_t>(total / 0.3));
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const double s = 0.3 * static_cast<double>(i + 1);
    const double x = s <= start + 1 ? start - s : s - start - 2;
    EXPECT_NEAR(pts[i].x, x, 1e-12) << "point " << i + 1;
    EXPECT_NEAR(pts[i].y, 0, 1e-8) << "point " << i + 1;
  }
}

}  // namespace
