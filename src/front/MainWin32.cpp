// The Windows front end: realises TForm1's control models as one real window. All behaviour is
// TForm1's; this file only maps models to controls and back, and keys and clicks to handlers.
// <windows.h> comes first: the other system headers build on it.
#include <windows.h>
// clang-format off
#include <commctrl.h>
#include <imm.h>
#include <shellapi.h>
// clang-format on

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "Platform.h"
#include "Preview.h"
#include "Unit1.h"
#include "WindowDesign.h"

namespace {

// ---- the design, in pixels at 96 DPI (the sizes the tests read are in WindowDesign.h) ----
// The form's pale green, with the labels in black on it: the system's window-text colour, which
// a theme may make white, would be unreadable there. High contrast takes the system's colours
// for both.
constexpr COLORREF kBackColour = RGB(192, 220, 192);
constexpr COLORREF kLabelColour = RGB(0, 0, 0);
// A field whose value the page turns down: pale red behind its text.
constexpr COLORREF kMarkColour = RGB(255, 200, 200);
constexpr COLORREF kPictureFrame = RGB(96, 96, 128);  // slate: the sessions find the picture by it
static_assert(kPicture.w == kPreviewSide && kPicture.h == kPreviewSide);
constexpr int kFontHeight = 13;
constexpr int kLabelHeight = 16;
constexpr int kLabelMinWidth = 45;
constexpr int kComboListHeight = 240;  // the drop-down part included
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kWindowExStyle = WS_EX_CONTROLPARENT;

constexpr int kRowY[4] = {8, 32, 56, 80};  // labels; edits and lists sit 4 higher
constexpr int kFieldX = 112;
constexpr int kEditWidth = 137;
constexpr int kComboWidth = 145;
constexpr int kFieldHeight = 24;
constexpr int kLabelX = 8;

enum ControlId : int {
  kIdTab = 100,
  kIdEditA1 = 110,
  kIdLabelA1 = 120,
  kIdLabel1 = 130,
  kIdComboBox1 = 140,
  kIdLabelCommand = 150,
  kIdPicture = 151,
};

const wchar_t kMainClass[] = L"w326MainWindow";
const wchar_t kContainerClass[] = L"w326Container";
const wchar_t kPictureClass[] = L"w326Picture";

// One process, one thread, one window: the window's state lives here.
struct Window {
  TForm1* form = nullptr;
  HINSTANCE instance = nullptr;
  HWND main = nullptr;
  HWND tab = nullptr;
  HWND page[2] = {};
  HWND labelA[3] = {};
  HWND editA[3] = {};
  HWND label[4] = {};
  HWND combo[4] = {};
  HWND button[2] = {};
  HWND labelCommand = nullptr;
  HWND picture = nullptr;
  HFONT font = nullptr;
  HFONT ringFont = nullptr;  // the numbers of the indicated points
  HBRUSH markBrush = nullptr;
  HBRUSH back = nullptr;     // the pages' and labels' background
  HBRUSH ownBack = nullptr;  // the pale green's brush, made once
  COLORREF labelText = kLabelColour;
  UINT dpi = 96;
  bool shown = false;      // the window has been shown at its position
  bool closing = false;    // FormClose has run or is running
  bool realising = false;  // the models are being put into the controls
  TPreview preview;        // what the picture shows, for the fields as typed
  std::vector<std::u16string> realisedItems[4];
};

Window g;

// ---- small helpers ----

const wchar_t* W(const std::u16string& s) {
  return reinterpret_cast<const wchar_t*>(s.c_str());
}

std::u16string WindowText(HWND h) {
  const int n = GetWindowTextLengthW(h);
  if (n <= 0) return {};
  std::u16string s(static_cast<std::size_t>(n) + 1, u'\0');
  const int got = GetWindowTextW(h, reinterpret_cast<wchar_t*>(s.data()), n + 1);
  s.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return s;
}

void SetTextIfChanged(HWND h, const std::u16string& text) {
  if (WindowText(h) != text) SetWindowTextW(h, W(text));
}

bool HasStyle(HWND h, DWORD bit) {
  return (GetWindowLongW(h, GWL_STYLE) & bit) != 0;
}

void SetVisible(HWND h, bool visible) {
  if (HasStyle(h, WS_VISIBLE) != visible) ShowWindow(h, visible ? SW_SHOWNA : SW_HIDE);
}

int Scale(int v) {
  return MulDiv(v, static_cast<int>(g.dpi), 96);
}

template <typename Fn>
Fn SystemFunction(const wchar_t* dll, const char* name) {
  HMODULE m = GetModuleHandleW(dll);
  if (!m) m = LoadLibraryW(dll);
  if (!m) return nullptr;
  // Through a plain function pointer, which may be cast to any other function pointer type.
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(m, name)));
}

// The DPI calls exist from Windows 10 on; older systems get the system-wide DPI.
UINT DpiOfWindow(HWND h) {
  using Fn = UINT(WINAPI*)(HWND);
  static const Fn fn = SystemFunction<Fn>(L"user32.dll", "GetDpiForWindow");
  if (fn) {
    const UINT dpi = fn(h);
    if (dpi > 0) return dpi;
  }
  HDC dc = GetDC(nullptr);
  const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSX) : 96;
  if (dc) ReleaseDC(nullptr, dc);
  return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

SIZE WindowSizeForClient(int width, int height) {
  RECT r = {0, 0, width, height};
  using Fn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  static const Fn fn = SystemFunction<Fn>(L"user32.dll", "AdjustWindowRectExForDpi");
  if (!fn || !fn(&r, kWindowStyle, FALSE, kWindowExStyle, g.dpi))
    AdjustWindowRectEx(&r, kWindowStyle, FALSE, kWindowExStyle);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// Runs a handler of the form; nothing thrown may cross the system's window procedures.
template <typename Fn>
void Guarded(Fn fn) {
  try {
    fn();
  } catch (...) {
  }
}

TEditModel& EditModel(int i) {
  TForm1& f = *g.form;
  return i == 0 ? f.EditA1 : i == 1 ? f.EditA2 : f.EditA3;
}

TLabelModel& LabelAModel(int i) {
  TForm1& f = *g.form;
  return i == 0 ? f.LabelA1 : i == 1 ? f.LabelA2 : f.LabelA3;
}

TLabelModel& LabelModel(int i) {
  TForm1& f = *g.form;
  return i == 0 ? f.Label1 : i == 1 ? f.Label2 : i == 2 ? f.Label3 : f.Label4;
}

TComboBoxModel& ComboModel(int i) {
  TForm1& f = *g.form;
  return i == 0 ? f.ComboBox1 : i == 1 ? f.ComboBox2 : i == 2 ? f.ComboBox3 : f.ComboBox4;
}

int ActivePageIndex() {
  const int sel = static_cast<int>(SendMessageW(g.tab, TCM_GETCURSEL, 0, 0));
  return sel == 1 ? 1 : 0;
}

// ---- layout ----

int TextWidth(HWND h, const std::u16string& text) {
  HDC dc = GetDC(h);
  if (!dc) return 0;
  HGDIOBJ old = SelectObject(dc, g.font);
  SIZE size{};
  GetTextExtentPoint32W(dc, W(text), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(h, dc);
  return size.cx;
}

void PlaceLabel(HWND h, int x, int y) {
  // Labels size themselves to their caption, never smaller than the design.
  const int width = std::max(Scale(kLabelMinWidth), TextWidth(h, WindowText(h)) + Scale(2));
  MoveWindow(h, Scale(x), Scale(y), width, Scale(kLabelHeight), TRUE);
}

void PlaceLabels() {
  for (int i = 0; i < 3; ++i) PlaceLabel(g.labelA[i], kLabelX, kRowY[i]);
  for (int i = 0; i < 4; ++i) PlaceLabel(g.label[i], kLabelX, kRowY[i]);
}

HFONT MakeFont(UINT dpi) {
  LOGFONTW lf{};
  lf.lfHeight = -MulDiv(kFontHeight, static_cast<int>(dpi), 96);
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = DEFAULT_QUALITY;
  wcscpy(lf.lfFaceName, L"Tahoma");
  return CreateFontIndirectW(&lf);
}

// The bold numbers of the indicated points in the picture.
HFONT MakeRingFont(UINT dpi) {
  LOGFONTW lf{};
  lf.lfHeight = -static_cast<LONG>(std::lround(kRingLabel * dpi / 96));
  lf.lfWeight = FW_BOLD;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = DEFAULT_QUALITY;
  wcscpy(lf.lfFaceName, L"Tahoma");
  return CreateFontIndirectW(&lf);
}

// The height of a one-line field for the font: its text and the borders around it.
int FieldHeight() {
  int text = Scale(kFontHeight) + Scale(3);
  HDC dc = GetDC(g.main);
  if (dc) {
    HGDIOBJ old = SelectObject(dc, g.font);
    TEXTMETRICW tm{};
    if (GetTextMetricsW(dc, &tm)) text = tm.tmHeight;
    SelectObject(dc, old);
    ReleaseDC(g.main, dc);
  }
  return std::min(Scale(kFieldHeight), text + Scale(6));
}

BOOL CALLBACK SetFontOn(HWND h, LPARAM font) {
  SendMessageW(h, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
  return TRUE;
}

// Sizes and places everything for the current DPI.
void ApplyLayout() {
  HFONT font = MakeFont(g.dpi);
  if (font) {
    EnumChildWindows(g.main, SetFontOn, reinterpret_cast<LPARAM>(font));
    if (g.font) DeleteObject(g.font);
    g.font = font;
  }
  // A parameter page's window holds its picture; the settings page alone keeps its size.
  const bool page = g.preview.shown;
  const int width = Scale(page ? kPageClientWidth : kClientWidth);
  const int height = Scale(page ? kPageClientHeight : kClientHeight);
  const int panel = Scale(kPanelHeight);
  MoveWindow(g.tab, 0, 0, width, height - panel, TRUE);
  const Rect96* buttons[2] = {&kButton1, &kButton2};
  for (int i = 0; i < 2; ++i)
    MoveWindow(g.button[i], Scale(buttons[i]->x), height - panel + Scale(buttons[i]->y),
               Scale(buttons[i]->w), Scale(buttons[i]->h), TRUE);
  RECT body = {0, 0, width, height - panel};
  SendMessageW(g.tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&body));
  for (HWND page : g.page)
    MoveWindow(page, body.left, body.top, body.right - body.left, body.bottom - body.top, TRUE);
  // Fields are as high as their text needs, within the row of the design, so that the rows
  // keep a gap between them.
  const int field = FieldHeight();
  for (int i = 0; i < 3; ++i)
    MoveWindow(g.editA[i], Scale(kFieldX), Scale(kRowY[i] - 4), Scale(kEditWidth), field, TRUE);
  for (int i = 0; i < 4; ++i) {
    MoveWindow(g.combo[i], Scale(kFieldX), Scale(kRowY[i] - 4), Scale(kComboWidth),
               Scale(kComboListHeight), TRUE);
    SendMessageW(g.combo[i], CB_SETMINVISIBLE, 12, 0);
    RECT r{};
    GetWindowRect(g.combo[i], &r);
    const int now = r.bottom - r.top;
    const int item = static_cast<int>(SendMessageW(g.combo[i], CB_GETITEMHEIGHT, -1, 0));
    if (item > 0 && now != field && item - (now - field) > 0)
      SendMessageW(g.combo[i], CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), item - (now - field));
  }
  PlaceLabels();
  MoveWindow(g.labelCommand, Scale(kCommandLine.x), Scale(kCommandLine.y), Scale(kCommandLine.w),
             Scale(kCommandLine.h), TRUE);
  MoveWindow(g.picture, Scale(kPicture.x), Scale(kPicture.y), Scale(kPicture.w), Scale(kPicture.h),
             TRUE);
  HFONT ringFont = MakeRingFont(g.dpi);
  if (ringFont) {
    if (g.ringFont) DeleteObject(g.ringFont);
    g.ringFont = ringFont;
  }
  const SIZE outer = WindowSizeForClient(width, height);
  SetWindowPos(g.main, nullptr, 0, 0, outer.cx, outer.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- models to controls and back ----

void SetTabCaption(int index, const std::u16string& caption) {
  wchar_t buf[256] = {};
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = buf;
  item.cchTextMax = 256;
  SendMessageW(g.tab, TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item));
  if (caption == reinterpret_cast<const char16_t*>(buf)) return;
  std::u16string text = caption;
  item.pszText = reinterpret_cast<wchar_t*>(text.data());
  SendMessageW(g.tab, TCM_SETITEMW, index, reinterpret_cast<LPARAM>(&item));
}

bool FocusIsIn(HWND container) {
  HWND f = GetFocus();
  return f && (f == container || IsChild(container, f));
}

// Through the dialog manager, which selects the text of an edit it enters and moves the default
// button along.
void FocusControl(HWND h) {
  SendMessageW(g.main, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(h), TRUE);
}

// The first field of the page shown, else the tabs.
HWND FirstFieldOfPage() {
  if (ActivePageIndex() == 0) {
    for (HWND e : g.editA)
      if (HasStyle(e, WS_VISIBLE)) return e;
  } else {
    for (HWND c : g.combo)
      if (HasStyle(c, WS_VISIBLE)) return c;
  }
  return g.tab;
}

void ShowPage(int index) {
  if (ActivePageIndex() != index) SendMessageW(g.tab, TCM_SETCURSEL, index, 0);
  const bool focusWasOnHidden = FocusIsIn(g.page[1 - index]);
  ShowWindow(g.page[index], SW_SHOWNA);
  ShowWindow(g.page[1 - index], SW_HIDE);
  if (focusWasOnHidden) FocusControl(FirstFieldOfPage());
}

void UpdatePreview();

void RealiseModels() {
  TForm1& f = *g.form;
  // Setting an edit's text reports a change, which is no typing.
  g.realising = true;
  SetTextIfChanged(g.main, f.Caption.empty() ? std::u16string(kAppTitle) : f.Caption);
  SetTabCaption(0, f.TabSheet1.Caption);
  SetTabCaption(1, f.TabSheet2.Caption);
  for (int i = 0; i < 3; ++i) {
    SetTextIfChanged(g.labelA[i], LabelAModel(i).Caption);
    SetVisible(g.labelA[i], LabelAModel(i).Visible);
    SetTextIfChanged(g.editA[i], EditModel(i).Text);
    SetVisible(g.editA[i], EditModel(i).Visible);
  }
  for (int i = 0; i < 4; ++i) {
    SetTextIfChanged(g.label[i], LabelModel(i).Caption);
    TComboBoxModel& m = ComboModel(i);
    if (g.realisedItems[i] != m.Items) {
      SendMessageW(g.combo[i], CB_RESETCONTENT, 0, 0);
      for (const std::u16string& item : m.Items)
        SendMessageW(g.combo[i], CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(item)));
      g.realisedItems[i] = m.Items;
    }
    const int count = static_cast<int>(m.Items.size());
    const int want = m.ItemIndex >= 0 && m.ItemIndex < count ? m.ItemIndex : -1;
    if (static_cast<int>(SendMessageW(g.combo[i], CB_GETCURSEL, 0, 0)) != want)
      SendMessageW(g.combo[i], CB_SETCURSEL, static_cast<WPARAM>(want), 0);
    if (i == 3) SetTextIfChanged(g.combo[i], m.Text);
    SetVisible(g.combo[i], m.Visible);
  }
  SetTextIfChanged(g.labelCommand, f.LabelCommand.Caption);
  SetVisible(g.labelCommand, f.LabelCommand.Visible);
  SetVisible(g.picture, g.preview.shown);
  SetTextIfChanged(g.button[0], f.Button1.Caption);
  SetTextIfChanged(g.button[1], f.Button2.Caption);
  ShowPage(f.ActivePage == &f.TabSheet2 ? 1 : 0);
  PlaceLabels();
  g.realising = false;
  UpdatePreview();
  // A field that has just been hidden must not keep the keyboard.
  HWND focus = GetFocus();
  if (focus && IsChild(g.main, focus) && !IsWindowVisible(focus)) FocusControl(FirstFieldOfPage());
}

// The picture for the fields as the models hold them; the fields whose mark changes are
// repainted with it.
void UpdatePreview() {
  const int wasMarked = g.preview.marked;
  Guarded([] { g.preview = g.form->PagePreview(); });
  if (g.picture) InvalidateRect(g.picture, nullptr, FALSE);
  if (wasMarked == g.preview.marked) return;
  for (int i : {wasMarked, g.preview.marked})
    if (i >= 0 && i < 3 && g.editA[i]) InvalidateRect(g.editA[i], nullptr, TRUE);
}

// A field typed into: the picture follows at once.
void OnEditChange(int i) {
  if (g.realising || g.closing || !g.form) return;
  EditModel(i).Text = WindowText(g.editA[i]);
  UpdatePreview();
}

void CopyInputToModels() {
  TForm1& f = *g.form;
  for (int i = 0; i < 3; ++i) EditModel(i).Text = WindowText(g.editA[i]);
  for (int i = 0; i < 4; ++i) {
    const LRESULT sel = SendMessageW(g.combo[i], CB_GETCURSEL, 0, 0);
    ComboModel(i).ItemIndex = sel == CB_ERR ? -1 : static_cast<int>(sel);
  }
  f.ComboBox4.Text = WindowText(g.combo[3]);
  f.ActivePage = ActivePageIndex() == 1 ? &f.TabSheet2 : &f.TabSheet1;
}

// The normal placement, in screen coordinates, also while the window is minimised.
void CopyPositionToModel() {
  if (!g.shown) return;  // never placed: the loaded position stands
  TForm1& f = *g.form;
  if (!IsIconic(g.main)) {
    RECT r{};
    if (!GetWindowRect(g.main, &r)) return;
    f.Left = r.left;
    f.Top = r.top;
    return;
  }
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  if (!GetWindowPlacement(g.main, &wp)) return;
  // The placement counts from the work area of the window's monitor, not from the screen.
  int dx = 0, dy = 0;
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  if (GetMonitorInfoW(MonitorFromWindow(g.main, MONITOR_DEFAULTTONEAREST), &mi)) {
    dx = mi.rcWork.left - mi.rcMonitor.left;
    dy = mi.rcWork.top - mi.rcMonitor.top;
  }
  f.Left = wp.rcNormalPosition.left + dx;
  f.Top = wp.rcNormalPosition.top + dy;
}

// Every way of closing ends here, exactly once.
void CloseNow() {
  if (g.closing) return;
  g.closing = true;
  CopyPositionToModel();
  Guarded([] { g.form->FormClose(); });
  if (g.main) DestroyWindow(g.main);
}

void AfterHandler() {
  TForm1& f = *g.form;
  if (f.CloseRequested) {
    CloseNow();
    return;
  }
  RealiseModels();
  // An OK that could not draw says so: a beep, and the keyboard (the text selected) on the field
  // turned down.
  if (f.BeepRequested) {
    f.BeepRequested = false;
    MessageBeep(MB_OK);
  }
  if (f.FocusRequested) {
    for (int i = 0; i < 3; ++i)
      if (&EditModel(i) == f.FocusRequested) FocusControl(g.editA[i]);
    f.FocusRequested = nullptr;
  }
}

void OnOk() {
  if (g.closing) return;
  CopyInputToModels();
  Guarded([] { g.form->Button1Click(); });
  AfterHandler();
}

void OnCancel() {
  if (g.closing) return;
  CopyInputToModels();
  Guarded([] { g.form->Button2Click(); });
  AfterHandler();
}

// ---- placing and showing ----

void PlaceAtModelPosition() {
  TForm1& f = *g.form;
  SetWindowPos(g.main, nullptr, f.Left, f.Top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The monitor there may have another DPI than the one the window was made for.
  const UINT dpi = DpiOfWindow(g.main);
  if (dpi != g.dpi) {
    g.dpi = dpi;
    ApplyLayout();
  }
  // A position on no screen at all (a monitor since removed) would leave a window nobody can
  // reach: such a window is brought into the nearest work area.
  RECT r{};
  GetWindowRect(g.main, &r);
  if (MonitorFromRect(&r, MONITOR_DEFAULTTONULL) == nullptr) {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    if (GetMonitorInfoW(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &mi)) {
      const int x =
          std::max(mi.rcWork.left, std::min(r.left, mi.rcWork.right - (r.right - r.left)));
      const int y = std::max(mi.rcWork.top, std::min(r.top, mi.rcWork.bottom - (r.bottom - r.top)));
      SetWindowPos(g.main, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
}

void ShowAtPosition() {
  PlaceAtModelPosition();
  RealiseModels();
  ShowWindow(g.main, SW_SHOWNORMAL);
  // The first ShowWindow of a process does what the starter's STARTUPINFO asks instead: hidden,
  // minimised or maximised. A page waits for the user, so it is shown as designed whatever the
  // host asked; the second call does what it says. Whatever the first call reached (a page, a
  // control) is realised once more.
  if (!IsWindowVisible(g.main) || IsIconic(g.main) || IsZoomed(g.main)) {
    ShowWindow(g.main, SW_SHOWNORMAL);
    RealiseModels();
  }
  UpdateWindow(g.main);
  SetForegroundWindow(g.main);
  g.shown = true;
  FocusControl(FirstFieldOfPage());
}

// ---- keyboard ----
// The dialog manager (IsDialogMessageW in the message loop) does Tab and Shift+Tab, Enter on the
// default or the focused button, Escape, and Alt with a button's mnemonic. What it does not know
// are the page control's own keys, done here.

// The letter after a single '&' in a caption, upper-cased; 0 when there is none.
wchar_t Mnemonic(const std::u16string& caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    const char16_t c = caption[i + 1];
    if (c == u'&') {
      ++i;
      continue;
    }
    return static_cast<wchar_t>(c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c);
  }
  return 0;
}

// Ctrl+Tab turns the page, Alt with a page's mnemonic shows that page; true when the key was
// used up here.
bool HandleWindowKey(const MSG& m) {
  if (g.closing || !g.main || (m.hwnd != g.main && !IsChild(g.main, m.hwnd))) return false;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  if (m.message == WM_KEYDOWN && m.wParam == VK_TAB && ctrl && GetKeyState(VK_MENU) >= 0) {
    ShowPage(1 - ActivePageIndex());
    return true;
  }
  // Alt+F4 closes whatever has the focus: a list box would keep the key to itself.
  if (m.message == WM_SYSKEYDOWN && m.wParam == VK_F4 && (HIWORD(m.lParam) & KF_ALTDOWN) && !ctrl) {
    SendMessageW(g.main, WM_SYSCOMMAND, SC_CLOSE, 0);
    return true;
  }
  // Acting on the character that Alt+key gives lets the key itself go on to the system, which
  // would otherwise take the Alt as pressed alone and open the system menu.
  if (m.message == WM_SYSCHAR && !ctrl) {
    wchar_t key = static_cast<wchar_t>(m.wParam);
    if (key >= L'a' && key <= L'z') key = static_cast<wchar_t>(key - L'a' + L'A');
    if (key == 0) return false;
    TForm1& f = *g.form;
    const std::u16string* tabs[2] = {&f.TabSheet1.Caption, &f.TabSheet2.Caption};
    for (int i = 0; i < 2; ++i) {
      if (key == Mnemonic(*tabs[i])) {
        ShowPage(i);
        FocusControl(FirstFieldOfPage());
        return true;
      }
    }
  }
  return false;
}

// ---- the page's picture ----
// The scene of TForm1::PagePreview painted with GDI: its view, a square, fills the picture, y
// up; the picked entities thin in their colours and line types, the construction thick, the
// indicated points ringed and numbered; sizes in px at 96 DPI, grown with the DPI.

int PicturePx(double px96) {
  return std::max(1, static_cast<int>(std::lround(px96 * g.dpi / 96)));
}

struct TPicturePainter {
  HDC dc;
  const TPreviewView& v;
  int side;
  HPEN pen;      // for lines and curves
  HBRUSH brush;  // for the dots of points
  int dot;       // their radius

  // Halves first, so that a view across the whole range of doubles does not overflow.
  static double Along(double t, double lo, double hi) {
    return (t / 2 - lo / 2) / (hi / 2 - lo / 2);
  }
  static LONG Px(double x) { return static_cast<LONG>(std::lround(std::clamp(x, -1e6, 1e6))); }
  POINT At(TPoint p) const {
    return {Px(Along(p.x, v.x1, v.x2) * side), Px((1 - Along(p.y, v.y1, v.y2)) * side)};
  }
  void Stroking() {
    SelectObject(dc, pen);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
  }
  void Segment(TPoint a, TPoint b) {
    Stroking();
    const POINT ends[2] = {At(a), At(b)};
    Polyline(dc, ends, 2);
  }
  void Dot(TPoint p) {
    if (!IsFinite(p)) return;
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, brush);
    const POINT c = At(p);
    Ellipse(dc, c.x - dot, c.y - dot, c.x + dot + 1, c.y + dot + 1);
  }

  void operator()(const TEndlessLine& l) {
    TLineSeg cut;
    if (CutToView(l, v, cut)) Segment(cut.a, cut.b);
  }
  void operator()(const TLineSeg& l) { Segment(l.a, l.b); }
  void operator()(const TCircle& c) {
    const double r = std::fabs(c.r);
    if (!(r > 0)) return;
    Stroking();
    const POINT a = At({c.c.x - r, c.c.y + r}), b = At({c.c.x + r, c.c.y - r});
    Ellipse(dc, a.x, a.y, b.x + 1, b.y + 1);
  }
  void operator()(const TConic& k) {
    // A step of the parameter a degree: smooth at any size the picture has.
    const int steps = std::max(8, static_cast<int>(std::ceil(k.whole ? 360 : k.span)));
    std::vector<POINT> points;
    for (const TPoint p : ConicOutline(k, steps))
      if (IsFinite(p)) points.push_back(At(p));
    Stroking();
    if (points.size() >= 2) Polyline(dc, points.data(), static_cast<int>(points.size()));
  }
  void operator()(const TLonePoint& p) { Dot(p.p); }
  void operator()(const TPointSeries& s) {
    for (const TPoint p : s.points) Dot(p);
  }
};

// A pen of `width` px at 96 DPI in the dashes of line type `ltp` (solid for most).
HPEN MakePen(COLORREF colour, double width, int ltp) {
  LOGBRUSH lb{BS_SOLID, colour, 0};
  DWORD dashes[7] = {};
  DWORD n = 0;
  if (ltp >= 2 && ltp <= 9)
    for (; n < 7 && kDashes[ltp][n] != 0; ++n)
      dashes[n] = static_cast<DWORD>(PicturePx(kDashes[ltp][n]));
  const DWORD style = PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_ROUND | (n ? PS_USERSTYLE : PS_SOLID);
  return ExtCreatePen(style, static_cast<DWORD>(PicturePx(width)), &lb, n, n ? dashes : nullptr);
}

void PaintPicture(HDC dc, int side) {
  RECT all = {0, 0, side, side};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const TPreview& p = g.preview;
  // One pen and brush for a run of parts in the same colour, line type and width: a selection
  // of many entities is mostly of a few.
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  COLORREF penColour = 0;
  double penWidth = 0;
  int penType = 0;
  auto release = [&] {
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    if (pen) DeleteObject(pen);
    if (brush) DeleteObject(brush);
    pen = nullptr, brush = nullptr;
  };
  auto paint = [&](COLORREF colour, double width, int ltp, double dot, const TDrawingPart& part) {
    if (!pen || !brush || colour != penColour || width != penWidth || ltp != penType) {
      release();
      pen = MakePen(colour, width, ltp);
      brush = CreateSolidBrush(colour);
      penColour = colour, penWidth = width, penType = ltp;
    }
    if (!pen || !brush) return;
    TPicturePainter painter{dc, p.view, side, pen, brush, PicturePx(dot)};
    std::visit(painter, part);
  };
  for (const TPickedEntity& e : p.picked) paint(e.rgb, kFileStroke, e.ltp, kFilePoint, e.shape);
  for (const TDrawingPart& part : p.drawing.parts)
    paint(p.drawingRgb, kAnswerStroke, 1, kAnswerPoint, part);
  release();
  // The indicated points on top: a ring and the number beside it.
  HPEN ring = MakePen(kRingRGB, kRingStroke, 1);
  if (ring) {
    SelectObject(dc, ring);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    if (g.ringFont) SelectObject(dc, g.ringFont);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kRingRGB);
    SetTextAlign(dc, TA_LEFT | TA_BASELINE);
    const TPicturePainter map{dc, p.view, side, nullptr, nullptr, 0};
    const int r = PicturePx(kRing);
    for (const TRingedPoint& point : p.points) {
      const POINT c = map.At(point.p);
      Ellipse(dc, c.x - r, c.y - r, c.x + r + 1, c.y + r + 1);
      const std::wstring number = std::to_wstring(point.number);
      TextOutW(dc, c.x + r, c.y - r, number.c_str(), static_cast<int>(number.size()));
    }
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(ring);
  }
  HBRUSH frame = CreateSolidBrush(kPictureFrame);
  if (frame) {
    FrameRect(dc, &all, frame);
    DeleteObject(frame);
  }
}

// Painted into a bitmap first, so that typing does not flicker.
LRESULT CALLBACK PictureProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT r{};
      GetClientRect(h, &r);
      const int side = std::min(r.right, r.bottom);
      HDC mem = CreateCompatibleDC(dc);
      HBITMAP bitmap = mem ? CreateCompatibleBitmap(dc, r.right, r.bottom) : nullptr;
      if (bitmap) {
        HGDIOBJ old = SelectObject(mem, bitmap);
        FillRect(mem, &r, g.back);
        Guarded([&] { PaintPicture(mem, side); });
        BitBlt(dc, 0, 0, r.right, r.bottom, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteObject(bitmap);
      }
      if (mem) DeleteDC(mem);
      EndPaint(h, &ps);
      return 0;
    }
    default:
      return DefWindowProcW(h, msg, wp, lp);
  }
}

// ---- window procedures ----

bool IsLabel(HWND h) {
  if (h == g.labelCommand) return true;
  for (HWND l : g.labelA)
    if (h == l) return true;
  for (HWND l : g.label)
    if (h == l) return true;
  return false;
}

bool HighContrast() {
  HIGHCONTRASTW hc{};
  hc.cbSize = sizeof hc;
  return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0) &&
         (hc.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

// The colours for the theme in use: the design's, or under high contrast the system's dialog
// colours, which the theme chose to be readable together.
void ChooseColours() {
  if (HighContrast()) {
    g.back = GetSysColorBrush(COLOR_BTNFACE);
    g.labelText = GetSysColor(COLOR_BTNTEXT);
  } else {
    if (!g.ownBack) g.ownBack = CreateSolidBrush(kBackColour);
    g.back = g.ownBack;
    g.labelText = kLabelColour;
  }
}

LRESULT PaintBack(HWND h, HDC dc) {
  RECT r{};
  GetClientRect(h, &r);
  FillRect(dc, &r, g.back);
  return 1;
}

// The pages: they paint the form's colour and pass their controls' messages on to the main
// window.
LRESULT CALLBACK ContainerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      return SendMessageW(g.main, msg, wp, lp);
    case WM_ERASEBKGND:
      return PaintBack(h, reinterpret_cast<HDC>(wp));
    case WM_PRINTCLIENT:
      PaintBack(h, reinterpret_cast<HDC>(wp));
      return 0;
    default:
      return DefWindowProcW(h, msg, wp, lp);
  }
}

LRESULT CALLBACK MainProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND: {
      const int id = LOWORD(wp);
      const int code = HIWORD(wp);
      if (id == IDOK && code == BN_CLICKED) OnOk();
      if (id == IDCANCEL && code == BN_CLICKED) OnCancel();
      if (id >= kIdEditA1 && id < kIdEditA1 + 3 && code == EN_CHANGE) OnEditChange(id - kIdEditA1);
      // Entering the width box selects its text, so that typing replaces it, as in the edits.
      if (id == kIdComboBox1 + 3 && code == CBN_SETFOCUS)
        SendMessageW(g.combo[3], CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
      return 0;
    }
    case WM_NOTIFY: {
      const NMHDR* n = reinterpret_cast<const NMHDR*>(lp);
      if (n && n->hwndFrom == g.tab && n->code == TCN_SELCHANGE) ShowPage(ActivePageIndex());
      return 0;
    }
    case WM_CTLCOLORSTATIC:
      if (IsLabel(reinterpret_cast<HWND>(lp))) {
        HDC dc = reinterpret_cast<HDC>(wp);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, g.labelText);
        return reinterpret_cast<LRESULT>(g.back);
      }
      break;
    case WM_CTLCOLORBTN:
      return reinterpret_cast<LRESULT>(g.back);
    case WM_CTLCOLOREDIT:
      if (g.preview.marked >= 0 && reinterpret_cast<HWND>(lp) == g.editA[g.preview.marked]) {
        HDC dc = reinterpret_cast<HDC>(wp);
        SetBkColor(dc, kMarkColour);
        SetTextColor(dc, RGB(0, 0, 0));
        if (!g.markBrush) g.markBrush = CreateSolidBrush(kMarkColour);
        return reinterpret_cast<LRESULT>(g.markBrush);
      }
      break;
    case WM_ERASEBKGND:
      return PaintBack(h, reinterpret_cast<HDC>(wp));
    case WM_PRINTCLIENT:
      PaintBack(h, reinterpret_cast<HDC>(wp));
      return 0;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
    case WM_THEMECHANGED:
      // High contrast turned on or off, or its colours changed, while the window is open.
      ChooseColours();
      InvalidateRect(h, nullptr, TRUE);
      for (HWND page : g.page) InvalidateRect(page, nullptr, TRUE);
      break;
    case WM_DPICHANGED: {
      g.dpi = HIWORD(wp) ? HIWORD(wp) : 96;
      const RECT* suggested = reinterpret_cast<const RECT*>(lp);
      ApplyLayout();
      if (suggested)
        SetWindowPos(h, nullptr, suggested->left, suggested->top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_CLOSE:  // the close box, Alt+F4, the system menu
      CloseNow();
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      // The session ends with the window open: it closes as with the close box, so that the
      // settings and the host's file are written before the process is ended.
      if (wp) CloseNow();
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      break;
    default:
      break;
  }
  // The dialog manager's own part: the focus kept over deactivation, the default button.
  return DefDlgProcW(h, msg, wp, lp);
}

// ---- building the window ----

HWND Child(HWND parent, const wchar_t* cls, DWORD style, DWORD exStyle, int id) {
  return CreateWindowExW(exStyle, cls, L"", WS_CHILD | style, 0, 0, 10, 10, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), g.instance, nullptr);
}

void SwitchImeOff(HWND h) {
  ImmAssociateContext(h, nullptr);
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  if (GetComboBoxInfo(h, &info) && info.hwndItem && info.hwndItem != h)
    ImmAssociateContext(info.hwndItem, nullptr);
}

bool BuildWindow() {
  INITCOMMONCONTROLSEX icc{};
  icc.dwSize = sizeof icc;
  icc.dwICC = ICC_TAB_CLASSES | ICC_STANDARD_CLASSES;
  InitCommonControlsEx(&icc);

  ChooseColours();
  HICON icon = static_cast<HICON>(LoadImageW(g.instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                             GetSystemMetrics(SM_CXICON),
                                             GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
  HICON small = static_cast<HICON>(LoadImageW(g.instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                              GetSystemMetrics(SM_CXSMICON),
                                              GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = MainProc;
  wc.cbWndExtra = DLGWINDOWEXTRA;  // a dialog's class
  wc.hInstance = g.instance;
  wc.hIcon = icon;
  wc.hIconSm = small;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = nullptr;  // painted in WM_ERASEBKGND, in the colours of the moment
  wc.lpszClassName = kMainClass;
  if (!RegisterClassExW(&wc)) return false;
  WNDCLASSEXW cc{};
  cc.cbSize = sizeof cc;
  cc.lpfnWndProc = ContainerProc;
  cc.hInstance = g.instance;
  cc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  cc.hbrBackground = nullptr;
  cc.lpszClassName = kContainerClass;
  if (!RegisterClassExW(&cc)) return false;
  WNDCLASSEXW pc{};
  pc.cbSize = sizeof pc;
  pc.style = CS_HREDRAW | CS_VREDRAW;
  pc.lpfnWndProc = PictureProc;
  pc.hInstance = g.instance;
  pc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  pc.lpszClassName = kPictureClass;
  if (!RegisterClassExW(&pc)) return false;

  // A dialog of the class above, so that the dialog manager serves it; without controls, which
  // are made below in pixels for the DPI, and hidden: it shows only once start-up has decided
  // that a page waits.
  DLGTEMPLATE head{};
  head.style = kWindowStyle;
  head.dwExtendedStyle = kWindowExStyle;
  std::vector<WORD> dialog(sizeof head / sizeof(WORD));
  memcpy(dialog.data(), &head, sizeof head);
  dialog.push_back(0);  // no menu
  for (const wchar_t* c = kMainClass; *c; ++c) dialog.push_back(*c);
  dialog.push_back(0);
  dialog.push_back(0);  // no title yet
  g.main = CreateDialogIndirectParamW(
      g.instance, reinterpret_cast<const DLGTEMPLATE*>(dialog.data()), nullptr, nullptr, 0);
  if (!g.main) return false;
  g.dpi = DpiOfWindow(g.main);
  // The layout follows the DPI itself (WM_DPICHANGED): the dialog manager is not to rescale the
  // window or its controls from a template it does not have (from Windows 10 1703 on).
  using SetDpiBehaviour =
      BOOL(WINAPI*)(HWND, DIALOG_DPI_CHANGE_BEHAVIORS, DIALOG_DPI_CHANGE_BEHAVIORS);
  static const SetDpiBehaviour setDpiBehaviour =
      SystemFunction<SetDpiBehaviour>(L"user32.dll", "SetDialogDpiChangeBehavior");
  if (setDpiBehaviour) setDpiBehaviour(g.main, DDC_DISABLE_ALL, DDC_DISABLE_ALL);

  // The dialog manager goes through the controls in their order among their siblings, and into
  // the pages: the pages, lying over the tabs' body, the two buttons, then the tabs (below).
  for (int i = 0; i < 2; ++i)
    g.page[i] = Child(g.main, kContainerClass, WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT, 0);
  // Button1 is the form's default button and Button2 its cancel button: as IDOK and IDCANCEL the
  // dialog manager answers Enter and Escape with them.
  g.button[0] = Child(g.main, WC_BUTTONW, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, IDOK);
  g.button[1] = Child(g.main, WC_BUTTONW, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, IDCANCEL);
  SendMessageW(g.main, DM_SETDEFID, IDOK, 0);
  g.tab =
      Child(g.main, WC_TABCONTROLW,
            WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | TCS_MULTILINE | TCS_HOTTRACK, 0, kIdTab);
  SetWindowPos(g.tab, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  for (int i = 0; i < 2; ++i) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(L"");
    SendMessageW(g.tab, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
  }

  for (int i = 0; i < 3; ++i) {
    g.labelA[i] = Child(g.page[0], WC_STATICW, WS_VISIBLE | SS_LEFT, 0, kIdLabelA1 + i);
    g.editA[i] = Child(g.page[0], WC_EDITW, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                       WS_EX_CLIENTEDGE, kIdEditA1 + i);
    SwitchImeOff(g.editA[i]);
  }
  // Below the fields and beside them: the line naming the command, the picture.
  g.labelCommand = Child(g.page[0], WC_STATICW, SS_LEFT | SS_NOPREFIX, 0, kIdLabelCommand);
  g.picture = Child(g.page[0], kPictureClass, 0, 0, kIdPicture);
  for (int i = 0; i < 4; ++i) {
    g.label[i] = Child(g.page[1], WC_STATICW, WS_VISIBLE | SS_LEFT, 0, kIdLabel1 + i);
    const DWORD kind = i == 3 ? CBS_DROPDOWN | CBS_AUTOHSCROLL : CBS_DROPDOWNLIST;
    g.combo[i] = Child(g.page[1], WC_COMBOBOXW, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | kind, 0,
                       kIdComboBox1 + i);
    SwitchImeOff(g.combo[i]);
  }
  ApplyLayout();
  return true;
}

std::vector<std::u16string> CommandLineArguments() {
  std::vector<std::u16string> args;
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv) return args;
  for (int i = 1; i < argc; ++i) args.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
  LocalFree(argv);
  return args;
}

}  // namespace

// Takes the starter's show state (see ShowAtPosition) on a window of no size, so that the next
// window shown, a message box that a host starting the tool hidden would otherwise get hidden,
// shows as it asks. Harmless when the starter asked for nothing, or the rule was used up.
void UseUpTheStartersShowState() {
  STARTUPINFOW start{};
  start.cb = sizeof start;
  GetStartupInfoW(&start);
  if (!(start.dwFlags & STARTF_USESHOWWINDOW)) return;
  HWND w = CreateWindowExW(WS_EX_TOOLWINDOW, WC_STATICW, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                           nullptr, g.instance, nullptr);
  if (!w) return;
  ShowWindow(w, SW_SHOWNORMAL);
  DestroyWindow(w);
}

// The tool's one message (TForm1::Message): on top of the host, which waits for the tool.
void ShowMessage(const std::u16string& text) {
  if (!g.shown) UseUpTheStartersShowState();
  MessageBoxW(nullptr, W(text), W(std::u16string(kAppTitle)),
              MB_OK | MB_ICONWARNING | MB_SETFOREGROUND | MB_TOPMOST);
}

// The page's messages until it closes.
void RunPage() {
  ShowAtPosition();
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (HandleWindowKey(msg)) continue;
    if (!g.closing && IsDialogMessageW(g.main, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  try {
    g.instance = instance;
    TForm1 form(CommandLineArguments(), platform::ExecutableFileName());
    g.form = &form;
    // Start-up runs before there is a window: an immediate command needs none and closes at
    // once, and the window is built only for a page that waits. A page that cannot be built
    // (no desktop to put it on) closes as its close box would, so that the host still gets
    // its restoring commands instead of its own records back.
    Guarded([] { g.form->FormShow(); });
    UpdatePreview();
    if (!form.CloseRequested && BuildWindow()) RunPage();
    // The loop can only end through a close; should the system end it otherwise, the form
    // still closes properly.
    if (!g.closing) CloseNow();
    if (!form.Message.empty()) ShowMessage(form.Message);
    g.form = nullptr;
    if (g.font) DeleteObject(g.font);
    if (g.ringFont) DeleteObject(g.ringFont);
    if (g.ownBack) DeleteObject(g.ownBack);
    if (g.markBrush) DeleteObject(g.markBrush);
    return 0;
  } catch (...) {
    return 1;
  }
}
