// TForm1: start-up, dispatch on the switch, OK, Cancel and the close.
#include "Unit1.h"

#include <string>
#include <utility>

#include "Constructions.h"
#include "DrawingWriter.h"
#include "FieldText.h"
#include "MyFunc.h"
#include "Platform.h"
#include "ToolMessage.h"

const char16_t kAppTitle[] = u"w326 - 補助線の作図";

namespace {

const char16_t kTempName[] = u"JWC_TEMP.TXT";

bool IsSeparator(char16_t c) {
  // Windows accepts both slashes; elsewhere a backslash is an ordinary file-name character.
  return c == platform::PathSeparator() || c == u'/';
}

// The folder of `exe` with its trailing separator; empty when the name has no folder.
std::u16string FolderOf(const std::u16string& exe) {
  for (std::size_t i = exe.size(); i > 0; --i) {
    if (IsSeparator(exe[i - 1])) return exe.substr(0, i);
  }
  return {};
}

// `exe` with its extension replaced by ".dat", or ".dat" appended when it has none.
std::u16string DatNameOf(const std::u16string& exe) {
  const std::size_t nameStart = FolderOf(exe).size();
  const std::size_t dot = exe.rfind(u'.');
  if (dot != std::u16string::npos && dot >= nameStart) return exe.substr(0, dot) + u".dat";
  return exe + u".dat";
}

// A list whose index is outside its items has no selection.
int SelectedIndex(const TComboBoxModel& box) {
  if (box.ItemIndex < 0 || static_cast<std::size_t>(box.ItemIndex) >= box.Items.size()) return -1;
  return box.ItemIndex;
}

// Every value is kept as typed before it is tested, so that the close saves it even when the
// test turns it down.
void TakeParams(TForm1& f, const TConstruction& command) {
  const TEditModel* edits[] = {&f.EditA1, &f.EditA2, &f.EditA3};
  for (std::size_t k = 0; k < command.Fields.size(); ++k) {
    const TParamField& field = command.Fields[k];
    if (!field.Caption) continue;
    const double value = TakenValue(field, edits[k]->Text);
    if (field.Int) {
      f.*field.Int = static_cast<int>(value);  // an int's value, exactly
    } else {
      f.*field.Float = value;
    }
  }
}

}  // namespace

TForm1::TForm1(std::vector<std::u16string> args, std::u16string exeName)
    : args_(std::move(args)), exeName_(std::move(exeName)) {
  Caption = kAppTitle;
  TabSheet1.Caption = u"作図(&1)";
  TabSheet2.Caption = u"設定(&2)";
  ActivePage = &TabSheet1;
  Label1.Caption = u"レイヤグループ";
  Label2.Caption = u"レイヤ";
  Label3.Caption = u"線　種";
  Label4.Caption = u"線　幅";
  ComboBox4.Items = {u"",   u"10", u"15", u"20", u"25", u"30", u"35",
                     u"40", u"45", u"50", u"60", u"80", u"100"};
  Button1.Caption = u"ＯＫ (&Y)";
  Button1.Default = true;
  Button2.Caption = u"キャンセル (&N)";
  Button2.Cancel = true;
}

TForm1::~TForm1() = default;

std::u16string TForm1::Arg(std::size_t i) const {
  return i < args_.size() ? args_[i] : std::u16string();
}

void TForm1::Close() {
  CloseRequested = true;
}

// The host's own layer group and layer come back at the end, when the opening commands named
// others: after the geometry, or in its place when there was nothing to draw or the page was
// left without OK, so that the host never stays on the tool's layer. What the opening wrote
// decides, not the settings as OK leaves them: the settings tab may change them while a page
// waits, and the geometry still goes where the opening put it.
void TForm1::Restore() {
  if (restored_ || !JG || args_.empty()) return;
  restored_ = true;
  if (openedLGrp_) JG->S_LGrp(JG->CurLGrp);
  if (openedLay_) JG->S_Lay(JG->CurLay);
}

void TForm1::FormShow() {
  if (shown_ || closed_) return;
  shown_ = true;
  try {
    const bool hasArg = !args_.empty();
    const std::u16string sw = Arg(0);
    if (hasArg) WindowState = TWindowState::wsMinimized;
    AppPath = FolderOf(exeName_);
    DatFile = DatNameOf(exeName_);
    // What a run killed while saving left beside the two files is of no use to anyone.
    platform::RemoveLeftTemporaries(AppPath + kTempName);
    platform::RemoveLeftTemporaries(DatFile);
    OpenDatFile();
    JG = std::make_unique<TJGdata>();
    JG->OpenTempFile(AppPath + kTempName);
    JG->S_Init();

    const TConstruction* command = hasArg ? FindConstruction(sw) : nullptr;
    bool show = false;
    if (!hasArg) {
      ActivePage = &TabSheet2;
      show = true;
    } else {
      openedLGrp_ = lgrp != -1;
      openedLay_ = lay != -1;
      JG->S_LGrp(lgrp == -1 ? JG->CurLGrp : lgrp);
      JG->S_Lay(lay == -1 ? JG->CurLay : lay);
      JG->S_Col(9, 0);
      JG->S_Ltp(ltp, 1);
      JG->S_Wid(wid);
      // Nothing to construct on leaves the attribute commands and the restoring ones.
      if (command && !command->ShowsPage()) RunConstruction(*this, *command);
    }

    for (TLabelModel* l : {&LabelA1, &LabelA2, &LabelA3}) l->Visible = false;
    for (TEditModel* e : {&EditA1, &EditA2, &EditA3}) e->Visible = false;
    if (command && command->ShowsPage()) {
      SetupParamPage(*command);
      show = true;
    }

    if (show) {
      ShowWindow = true;
      WindowState = TWindowState::wsNormal;
      SetupSettingsPage();
      return;
    }
    Restore();
    Close();
  } catch (...) {
    // Out of memory: close with what the buffer holds rather than leave a window that cannot work.
    ShowWindow = false;
    Close();
  }
}

void TForm1::Button1Click() {
  if (!shown_ || closed_ || CloseRequested || !JG) return;
  try {
    lgrp = SelectedIndex(ComboBox1) - 1;
    lay = SelectedIndex(ComboBox2) - 1;
    ltp = SelectedIndex(ComboBox3);
    wid = ComboBox4.Text.empty() ? -1 : StrToIntZero(ComboBox4.Text);

    if (args_.empty()) {
      Close();
      return;
    }

    const TConstruction* command = FindConstruction(Arg(0));
    if (!command || !command->ShowsPage()) {
      Close();  // no page is shown for any other switch
      return;
    }
    TakeParams(*this, *command);
    TInputs in = MakeInputs(*this, *command);
    // The window stays open, as typed, and says so: a beep, and the keyboard on the first field
    // turned down (which the page's picture marks).
    const int rejected = RejectedField(*command, in.fields);
    if (rejected >= 0 || !NeedsMet(*command, in)) {
      BeepRequested = true;
      TEditModel* edits[] = {&EditA1, &EditA2, &EditA3};
      if (rejected >= 0) FocusRequested = edits[rejected];
      return;
    }
    for (std::size_t k = 0; k < command->Fields.size(); ++k) {
      const TParamField& field = command->Fields[k];
      if (field.Take != TParamTake::AngleWhenAccepted) continue;
      this->*field.Float = AcceptedValue(field, this->*field.Float);
      in.fields[k] = this->*field.Float;
    }

    WriteDrawing(*JG, command->Run(in));
    Restore();
    Close();
  } catch (...) {
    Close();
  }
}

void TForm1::Button2Click() {
  if (!shown_ || closed_ || CloseRequested) return;
  Close();
}

void TForm1::FormClose() {
  if (closed_) return;
  closed_ = true;
  CloseRequested = true;
  try {
    // Cancel and the close box come here without them.
    Restore();
    // An answer that could not be written draws nothing (SaveTempFile deletes the host's records
    // where it can); where the folder takes no file at all, the user is told why.
    if (!args_.empty() && JG && !JG->SaveTempFile(AppPath + kTempName) &&
        !platform::FolderTakesNewFiles(AppPath + kTempName))
      Message = UnwritableFolderMessage(AppPath);
  } catch (...) {
  }
  JG.reset();
  if (!DatFile.empty()) SaveDatFile();
}
