// TForm1 from start to close, driven the way a front end drives it, over a scratch folder.
//
// The input is up to four sections separated by a line "%%":
//   1. the command-line arguments, one a line;
//   2. the settings file w326.dat (no section, or the section "%none": no file);
//   3. the exchange file JWC_TEMP.TXT (the same);
//   4. what the user does, one a line, in the console's words: EditA1=TEXT (EditA2, EditA3),
//      ComboBox1=N (2, 3; N is taken modulo the list, -1 clears), ComboBox4=TEXT, ok, cancel,
//      close. Nothing runs after the form asked to close; the close always follows.
//      After each edit the page's picture is made, as the window makes it.
// Checked besides the sanitizers: the settings file is written (a line for the window's place,
// each setting and each field of a parameter page, UTF-8 with a byte-order mark, CR LF), the
// exchange file is written when there were arguments and left alone when there were none; the
// page's picture has a finite square view and draws nothing while it marks a field.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "Constructions.h"
#include "FuzzFolder.h"
#include "Platform.h"
#include "Preview.h"
#include "Unit1.h"
#include "Utf.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

std::vector<std::string_view> Split(std::string_view s, std::string_view sep) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t p = s.find(sep);
    if (p == std::string_view::npos) break;
    parts.push_back(s.substr(0, p));
    s.remove_prefix(p + sep.size());
  }
  parts.push_back(s);
  return parts;
}

std::u16string U16(std::string_view s) {
  return Utf8ToUtf16(s);
}

void Choose(TComboBoxModel& box, std::string_view value) {
  long long n = 0;
  bool neg = !value.empty() && value[0] == '-';
  for (char c : value.substr(neg ? 1 : 0)) {
    if (c < '0' || c > '9') return;
    n = (n * 10 + (c - '0')) % 1000003;
  }
  const long long count = static_cast<long long>(box.Items.size());
  if (neg || count == 0) {
    box.ItemIndex = -1;
  } else {
    box.ItemIndex = static_cast<int>(n % count);
  }
}

// The page's picture for the fields as they are now.
void CheckPreview(const TForm1& form) {
  const TPreview p = form.PagePreview();
  if (!p.shown) return;
  const TPreviewView& v = p.view;
  if (!std::isfinite(v.x1) || !std::isfinite(v.x2) || !std::isfinite(v.y1) ||
      !std::isfinite(v.y2) || !(v.x1 < v.x2) || !(v.y1 < v.y2))
    Fail("a picture without a finite view");
  if (p.marked < -1 || p.marked > 2) Fail("a picture marking no field of the page");
  if (p.marked >= 0 && !p.drawing.parts.empty()) Fail("a picture drawing a value turned down");
}

// Applies one user action (an unknown line is skipped, as the console skips it).
void Act(TForm1& form, std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::size_t eq = line.find('=');
  const std::string_view key = line.substr(0, eq);
  const std::string_view value = eq == std::string_view::npos ? "" : line.substr(eq + 1);
  if (line == "ok") {
    form.Button1Click();
  } else if (line == "cancel") {
    form.Button2Click();
  } else if (key == "EditA1") {
    form.EditA1.Text = U16(value);
    CheckPreview(form);
  } else if (key == "EditA2") {
    form.EditA2.Text = U16(value);
    CheckPreview(form);
  } else if (key == "EditA3") {
    form.EditA3.Text = U16(value);
    CheckPreview(form);
  } else if (key == "ComboBox1") {
    Choose(form.ComboBox1, value);
  } else if (key == "ComboBox2") {
    Choose(form.ComboBox2, value);
  } else if (key == "ComboBox3") {
    Choose(form.ComboBox3, value);
  } else if (key == "ComboBox4") {
    form.ComboBox4.Text = U16(value);
  }
}

void CheckSettingsFile(const std::string& path) {
  bool found = false;
  const std::string bytes = ReadBytes(path, found);
  if (!found) Fail("the settings file was not written");
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") != 0) Fail("settings file without byte-order mark");
  const std::vector<std::string_view> lines = Split(std::string_view(bytes).substr(3), "\r\n");
  // Its lines and the empty rest behind the last CR LF.
  std::size_t want = 6;
  for (const TConstruction& c : Constructions())
    for (const TParamField& field : c.Fields) want += field.Caption != nullptr;
  if (lines.size() != want + 1 || !lines.back().empty()) {
    Fail("settings file of " + std::to_string(lines.size() - 1) + " lines");
  }
  for (std::size_t i = 0; i < want; ++i) {
    if (lines[i].empty()) Fail("empty line " + std::to_string(i + 1) + " in the settings file");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::SetEscapeOverride(platform::EscapeOverride::Up);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string exe = FuzzPath("w326");
  static const std::string dat = FuzzPath("w326.dat");
  static const std::string temp = FuzzPath("JWC_TEMP.TXT");

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> sections = Split(input, "\n%%\n");

  std::vector<std::u16string> args;
  for (std::string_view a : Split(sections[0], "\n")) {
    if (!a.empty()) args.push_back(U16(a));
  }
  RemoveIfThere(dat);
  RemoveIfThere(temp);
  const bool datGiven = sections.size() > 1 && sections[1] != "%none";
  const bool tempGiven = sections.size() > 2 && sections[2] != "%none";
  if (datGiven) WriteBytes(dat, sections[1].data(), sections[1].size());
  // A few hundred lines at most: 10000 division points on each of them is slow enough.
  const std::string_view tempBytes = tempGiven ? sections[2].substr(0, 2048) : std::string_view();
  if (tempGiven) WriteBytes(temp, tempBytes.data(), tempBytes.size());

  {
    TForm1 form(args, AsciiToU16(exe));
    form.FormShow();
    if (sections.size() > 3) {
      for (std::string_view line : Split(sections[3], "\n")) {
        if (form.CloseRequested || line == "close") break;
        Act(form, line);
      }
    }
    form.FormClose();
  }

  CheckSettingsFile(dat);
  bool found = false;
  const std::string after = ReadBytes(temp, found);
  if (!args.empty()) {
    if (!found || after.size() < 2 || after.compare(after.size() - 2, 2, "\r\n") != 0) {
      Fail("the exchange file was not written for a run with arguments");
    }
  } else if (tempGiven ? (!found || after != tempBytes) : found) {
    Fail("the exchange file changed in a run without arguments");
  }
  return 0;
}
