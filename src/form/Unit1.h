// TForm1: the tool's one window, on control models. It never touches a real window: a front end
// realises the models as controls, copies what the user typed back into them before it calls a
// handler, and closes the real window when CloseRequested turns true (then calls FormClose).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "JwwGaibu.h"

struct TConstruction;
struct TPreview;

struct TLabelModel {
  bool Visible = true;
  std::u16string Caption;
};

struct TEditModel {
  bool Visible = true;
  std::u16string Text;
};

struct TComboBoxModel {
  bool Visible = true;
  std::vector<std::u16string> Items;
  int ItemIndex = -1;   // -1: no selection
  std::u16string Text;  // the edit text of an editable combo box (ComboBox4)
};

struct TButtonModel {
  std::u16string Caption;
  bool Default = false;  // answers Enter
  bool Cancel = false;   // answers Escape
};

struct TTabSheetModel {
  std::u16string Caption;
};

enum class TWindowState { wsNormal, wsMinimized };

class TForm1 {
 public:
  // `args` are the command-line arguments after the program name; `exeName` is the executable's
  // full file name (its folder holds JWC_TEMP.TXT and the settings file).
  TForm1(std::vector<std::u16string> args, std::u16string exeName);
  ~TForm1();
  // ActivePage points into the object itself.
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // ---- fields, in declared order ----
  std::u16string AppPath;
  std::u16string DatFile;
  std::unique_ptr<TJGdata> JG;
  int lgrp = -1;
  int lay = -1;
  int ltp = 0;
  int wid = -1;
  double c10_r = 100, c10_h = 1, c10_a = 0;
  int c11_n = 2;
  double c12_r = 100, c12_d = 10;
  int c12_n = 2;
  double c13_a = 0, c13_d = 10;
  int c13_n = 2;
  double c14_a = 0, c14_d = 10;
  int c14_n = 2;
  double c25_d = 10;
  int c25_n = 1;
  int c26_n = 3;
  double c28_r = 100;
  double c29_r = 10;

  // ---- the window (Form1) and its controls ----
  std::u16string Caption;  // "w326 - 補助線の作図"
  TWindowState WindowState = TWindowState::wsNormal;
  // The window's normal placement (also while it is minimised). OpenDatFile sets them; a front
  // end places its window there and copies the placement back before it calls FormClose.
  int Left = 50;
  int Top = 50;
  TTabSheetModel TabSheet1, TabSheet2;
  TTabSheetModel* ActivePage = nullptr;  // &TabSheet1 or &TabSheet2
  TLabelModel LabelA1, LabelA2, LabelA3;
  TEditModel EditA1, EditA2, EditA3;
  TLabelModel Label1, Label2, Label3, Label4;
  TComboBoxModel ComboBox1, ComboBox2, ComboBox3, ComboBox4;
  TButtonModel Button1, Button2;
  // The parameter page's line that names its command: the switch and the row's description.
  TLabelModel LabelCommand{false, u""};

  // Set when the form asks its window to close; the front end then closes it and calls
  // FormClose. Nothing else runs after that.
  bool CloseRequested = false;
  // True once FormShow decided the window is to be shown (a page waits for OK or Cancel).
  bool ShowWindow = false;
  // The tool's one message (ToolMessage.h), set by FormClose when a switch was given and the
  // answer could not be written because the tool's folder takes no file; the front end shows it
  // once FormClose has run. Empty otherwise.
  std::u16string Message;
  // What an OK that could not draw asks of the window: a beep, and the keyboard on the first
  // field whose value was turned down, with its text selected (none when every value passed and
  // the picked entities lacked what the construction needs). The front end does it and clears
  // them.
  bool BeepRequested = false;
  TEditModel* FocusRequested = nullptr;

  // ---- handlers ----
  void FormShow();
  void Button1Click();  // OK, also Enter
  void Button2Click();  // Cancel, also Escape
  void FormClose();     // runs once, however the window closes

  // ---- settings file ----
  void OpenDatFile();
  void SaveDatFile();

  // ---- pages ----
  void SetupParamPage(const TConstruction& command);
  void SetupSettingsPage();
  // The parameter page's picture for the fields as typed (Preview.h): what OK would draw now,
  // over the picked entities and the indicated points, and the field it marks. Nothing is
  // shown without a parameter page.
  TPreview PagePreview() const;

  const std::vector<std::u16string>& Args() const { return args_; }

 private:
  void Close();    // asks the window to close
  void Restore();  // the restoring commands, once a run
  std::u16string Arg(std::size_t i) const;

  std::vector<std::u16string> args_;
  std::u16string exeName_;
  bool shown_ = false;     // FormShow has run
  bool closed_ = false;    // FormClose has run
  bool restored_ = false;  // the restoring commands are in the buffer
  // The opening commands named a layer group, a layer of the settings' own (not the host's
  // current one): the restore brings the host's back.
  bool openedLGrp_ = false;
  bool openedLay_ = false;
  // What OpenDatFile found, for SaveDatFile: a settings file that is there but could not be read
  // (never saved over), and the lines of one that holds exactly what a save of them writes (not
  // written again).
  bool datUnread_ = false;
  std::vector<std::u16string> datAsSaved_;
};

// The application title and the form's caption.
extern const char16_t kAppTitle[];
