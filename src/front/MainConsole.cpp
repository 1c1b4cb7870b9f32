// The console stand-in for the window: `w326 [args]`. Immediate commands print nothing. When the
// window would be shown, it is printed once and the user's actions are read from stdin, one a
// line (EditA1=TEXT, ComboBox1=N, ComboBox4=TEXT, ok, cancel, close; the end of input is the
// close box).
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Constructions.h"
#include "Platform.h"
#include "Unit1.h"
#include "Utf.h"

namespace {

std::string U8(std::u16string_view s) {
  return Utf16ToUtf8(s);
}

// "EditA1=100" padded to a column, then what the window shows beside it.
void PrintRow(const std::string& setting, const std::string& rest) {
  std::string line = "  " + setting;
  if (line.size() < 18)
    line.resize(18, ' ');
  else
    line += "  ";
  std::cout << line << rest << "\n";
}

void PrintEdit(const char* name, const TLabelModel& label, const TEditModel& edit) {
  if (!edit.Visible) return;
  PrintRow(std::string(name) + "=" + U8(edit.Text), label.Visible ? U8(label.Caption) : "");
}

// A drop-down list shows its selection; the number before it is what ComboBoxN= takes.
void PrintList(const char* name, const TLabelModel& label, const TComboBoxModel& box) {
  if (!box.Visible) return;
  std::string rest = label.Visible ? U8(label.Caption) + ": " : "";
  const bool selected =
      box.ItemIndex >= 0 && static_cast<std::size_t>(box.ItemIndex) < box.Items.size();
  rest += selected ? U8(box.Items[static_cast<std::size_t>(box.ItemIndex)]) : "(none)";
  if (!box.Items.empty()) rest += " [0.." + std::to_string(box.Items.size() - 1) + "]";
  PrintRow(std::string(name) + "=" + (selected ? std::to_string(box.ItemIndex) : "-1"), rest);
}

// The width box is typed into; its list only offers texts to pick.
void PrintWidthBox(const TLabelModel& label, const TComboBoxModel& box) {
  if (!box.Visible) return;
  std::string rest = label.Visible ? U8(label.Caption) : "";
  std::string list;
  for (const std::u16string& item : box.Items) {
    if (item.empty()) continue;
    if (!list.empty()) list += ' ';
    list += U8(item);
  }
  if (!list.empty()) rest += " (" + list + ")";
  PrintRow("ComboBox4=" + U8(box.Text), rest);
}

void PrintPage(const TForm1& f, const TTabSheetModel& page) {
  std::cout << "[" << U8(page.Caption) << "]" << (f.ActivePage == &page ? " (active page)" : "")
            << "\n";
}

void PrintWindow(const TForm1& f) {
  std::cout << U8(f.Caption) << "\n";
  // What the page is for, as the table of constructions says it (the window's title says it
  // for the host's user, who chose the command).
  if (!f.Args().empty())
    if (const TConstruction* c = FindConstruction(f.Args()[0]))
      std::cout << U8(c->Switch) << ": " << U8(c->Japanese) << " (" << c->English << ")\n";
  PrintPage(f, f.TabSheet1);
  const bool any = f.EditA1.Visible || f.EditA2.Visible || f.EditA3.Visible;
  PrintEdit("EditA1", f.LabelA1, f.EditA1);
  PrintEdit("EditA2", f.LabelA2, f.EditA2);
  PrintEdit("EditA3", f.LabelA3, f.EditA3);
  if (!any) std::cout << "  (empty)\n";
  PrintPage(f, f.TabSheet2);
  PrintList("ComboBox1", f.Label1, f.ComboBox1);
  PrintList("ComboBox2", f.Label2, f.ComboBox2);
  PrintList("ComboBox3", f.Label3, f.ComboBox3);
  PrintWidthBox(f.Label4, f.ComboBox4);
  std::cout << "ok: " << U8(f.Button1.Caption) << "   cancel: " << U8(f.Button2.Caption)
            << "   close: the close box\n";
  std::cout.flush();
}

// A list index as the user types it: -1 or 0 .. items - 1, plain decimal.
bool ParseIndex(std::string_view s, const TComboBoxModel& box, int& index) {
  if (s == "-1") {
    index = -1;
    return true;
  }
  if (s.empty() || s.size() > 9) return false;
  int n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (static_cast<std::size_t>(n) >= box.Items.size()) return false;
  index = n;
  return true;
}

enum class TAction { Goes, Closes, Unknown };

// Applies one line of input to the form.
TAction Apply(TForm1& f, std::string_view line, std::string& why) {
  if (line == "ok") {
    f.Button1Click();
    return TAction::Goes;
  }
  if (line == "cancel") {
    f.Button2Click();
    return TAction::Goes;
  }
  if (line == "close") return TAction::Closes;

  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) {
    why = "unknown command";
    return TAction::Unknown;
  }
  const std::string_view key = line.substr(0, eq);
  const std::string_view value = line.substr(eq + 1);
  TEditModel* edits[] = {&f.EditA1, &f.EditA2, &f.EditA3};
  TComboBoxModel* lists[] = {&f.ComboBox1, &f.ComboBox2, &f.ComboBox3};
  for (int k = 0; k < 3; ++k) {
    if (key == "EditA" + std::to_string(k + 1)) {
      edits[k]->Text = Utf8ToUtf16(value);
      return TAction::Goes;
    }
    if (key == "ComboBox" + std::to_string(k + 1)) {
      int index = -1;
      if (!ParseIndex(value, *lists[k], index)) {
        why = "no such item (choose -1 to " +
              std::to_string(static_cast<long long>(lists[k]->Items.size()) - 1) + ")";
        return TAction::Unknown;
      }
      lists[k]->ItemIndex = index;
      return TAction::Goes;
    }
  }
  if (key == "ComboBox4") {
    f.ComboBox4.Text = Utf8ToUtf16(value);
    return TAction::Goes;
  }
  why = "unknown control";
  return TAction::Unknown;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::u16string> args;
  for (int i = 1; i < argc; ++i) args.push_back(Utf8ToUtf16(argv[i]));
  std::u16string exe = platform::ExecutableFileName();
  if (exe.empty() && argc > 0) exe = Utf8ToUtf16(argv[0]);

  TForm1 form(std::move(args), std::move(exe));
  form.FormShow();
  if (!form.CloseRequested) {
    PrintWindow(form);
    std::string line;
    long long lineNo = 0;
    while (!form.CloseRequested && std::getline(std::cin, line)) {
      ++lineNo;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::string why;
      const TAction done = Apply(form, line, why);
      if (done == TAction::Closes) break;
      if (done == TAction::Unknown) {
        std::cerr << "w326: line " << lineNo << ": " << why << ": " << line << "\n";
      }
    }
  }
  form.FormClose();
  // The window's one message box, on the console.
  if (!form.Message.empty()) std::cerr << U8(form.Message) << "\n";
  return 0;
}
