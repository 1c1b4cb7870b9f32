// TJGdata: the command buffer, the attribute commands with their change tracking, and writing
// the buffer over the exchange file.
//
// Each attribute remembers the value last written and a flag that says the host's value is not
// known yet; a command is written only when the flag is set or the value changes.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "FileHelpers.h"
#include "JwwGaibu.h"
#include "JwwGaibuLine.h"
#include "MyFunc.h"
#include "Platform.h"

void TJGdata::SendMem(const std::u16string& s) {
  GrowAppend(t_Mem, t_MemN) = s;
}

void TJGdata::S_Init() {
  w_FlgLGrp = w_FlgLay = w_FlgCol = w_FlgLtp = w_FlgWid = true;
  w_FlgMjs = w_FlgMbs = w_FlgFont = w_FlgPCol = w_FlgSCol = true;
  w_LGrp = 0;
  w_Lay = 0;
  w_Col = 1;
  w_Ltp = 1;
  w_Wid = 0;
  w_Mjs = 1;
  w_MjsW = 2.0;
  w_MjsH = 2.0;
  w_MjsD = 0.0;
  w_MjsC = 1;
  w_Mbs = 0;
  w_Font = kDefaultFont;
  w_PtCol = 1;
  w_SlCol = 0;
}

void TJGdata::S_Comment(const std::u16string& s) {
  SendMem(u"h#" + WithoutLineBreaks(s));
}

void TJGdata::S_Area() {
  if (!AllFinite({AreaX1, AreaY1, AreaX2, AreaY2})) return;
  SendMem(RealsLine(u"hn", {AreaX1, AreaY1, AreaX2, AreaY2}));
}

void TJGdata::S_LGrp(int lgrp) {
  if (!w_FlgLGrp && lgrp == w_LGrp) return;
  SendMem(u"lg" + IntToHex(lgrp));
  w_LGrp = lgrp;
  w_FlgLGrp = false;
  // A new layer group makes the host's layer unknown again.
  w_FlgLay = true;
}

void TJGdata::S_Lay(int lay) {
  if (!w_FlgLay && lay == w_Lay) return;
  SendMem(u"ly" + IntToHex(lay));
  w_Lay = lay;
  w_FlgLay = false;
}

void TJGdata::S_Col(int col, int mode) {
  if (mode == 1) col = ConvCol(col);
  if (!w_FlgCol && col == w_Col) return;
  SendMem(u"lc" + IntToText(col));
  w_Col = col;
  w_FlgCol = false;
  w_FlgSCol = false;
}

void TJGdata::S_Ltp(int ltp, int mode) {
  if (mode == 1) ltp = ConvLtp(ltp);
  if (!w_FlgLtp && ltp == w_Ltp) return;
  SendMem(u"lt" + IntToText(ltp));
  w_Ltp = ltp;
  w_FlgLtp = false;
}

void TJGdata::S_Wid(int wid) {
  // Without a width record the host's file knows no widths, so none are written back.
  if (!WidF) return;
  wid = ResolveWidth(*this, wid);
  if (!w_FlgWid && wid == w_Wid) return;
  SendMem(u"lw" + IntToText(wid));
  w_Wid = wid;
  w_FlgWid = false;
}

void TJGdata::S_Mjs(int mjs, double mw, double mh, double md, int col, int mode) {
  ResolveTextKind(*this, mjs, mw, mh, md, col, mode);
  // Free sizes the host cannot read leave the text kind as it was, tracking included.
  if (mjs == 0 && !AllFinite({mw, mh, md})) return;
  const bool freeChanged =
      mjs == 0 && (mw != w_MjsW || mh != w_MjsH || md != w_MjsD || col != w_MjsC);
  if (!w_FlgMjs && mjs == w_Mjs && !freeChanged) return;
  if (mjs == 0) {
    SendMem(RealsLine(u"cn0", {mw, mh, md, static_cast<double>(col)}));
    w_MjsW = mw;
    w_MjsH = mh;
    w_MjsD = md;
    w_MjsC = col;
  } else {
    // A kind outside 0..10 here can only come from CurMjs; it is passed on as it stands.
    SendMem(u"cn" + IntToText(mjs));
  }
  w_Mjs = mjs;
  w_FlgMjs = false;
}

void TJGdata::S_Mbs(int mbs) {
  if (mbs < 0 || mbs > 8) mbs = 0;
  if (!w_FlgMbs && mbs == w_Mbs) return;
  SendMem(u"cc" + IntToText(mbs));
  w_Mbs = mbs;
  w_FlgMbs = false;
}

void TJGdata::S_Font(const std::u16string& fnt) {
  const std::u16string name = WithoutLineBreaks(fnt.empty() || fnt == u"<>" ? CurFont : fnt);
  if (!w_FlgFont && name == w_Font) return;
  // The double quote ends the host's splitting into tokens, so blanks stay in the name.
  SendMem(u"cn\"$" + name);
  w_Font = name;
  w_FlgFont = false;
}

void TJGdata::S_PCol(int col, int mode) {
  if (mode == 1) col = ConvCol(col);
  if (!w_FlgPCol && col == w_PtCol) return;
  SendMem(u"pn" + IntToText(col));
  w_PtCol = col;
  w_FlgPCol = false;
}

void TJGdata::S_SCol(int col) {
  if (col < 0 || col > 16777215) col = 0;
  if (!w_FlgCol && w_Col == 10 && !w_FlgSCol && col == w_SlCol) return;
  SendMem(u"lc10 " + IntToText(col));
  w_SlCol = col;
  w_FlgSCol = false;
  // The line also selects colour 10 in the host.
  w_Col = 10;
  w_FlgCol = false;
}

void TJGdata::S_SColRGB(int r, int g, int b) {
  if (r < 0 || r > 255) r = 0;
  if (g < 0 || g > 255) g = 0;
  if (b < 0 || b > 255) b = 0;
  // Same line as S_SCol, so the same tracking: it selects colour 10 as well.
  S_SCol(r + 256 * g + 65536 * b);
}

void TJGdata::S_Attr(int att) {
  S_Attr((att & 1) != 0, (att & 2) != 0, (att & 4) != 0, (att & 8) != 0, (att & 16) != 0);
}

void TJGdata::S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5) {
  if (at1) SendMem(u"z1");
  if (at2) SendMem(u"z2");
  if (at3) SendMem(u"z3");
  // The host knows only one of the two.
  if (at4 && !at5) SendMem(u"z4");
  if (at5) SendMem(u"z5");
}

void TJGdata::S_Attr(int at1, int at2, int at3, int at4, int at5) {
  S_Attr(at1 != 0, at2 != 0, at3 != 0, at4 != 0, at5 != 0);
}

bool TJGdata::SaveTempFile(const std::u16string& fn) {
  bool ok = false;
  try {
    // A count set by hand (or left by DataFree) may run past the lines that exist; only real
    // lines are written, and a buffer without any tells the host to do nothing.
    const std::size_t n = t_MemN > 0 ? std::min(static_cast<std::size_t>(t_MemN), t_Mem.size()) : 0;
    if (n == 0) {
      const std::u16string quit = u"hq";
      ok = platform::SaveTextLines(fn, &quit, 1, MojiCode);
    } else {
      ok = platform::SaveTextLines(fn, t_Mem.data(), n, MojiCode);
    }
  } catch (...) {
    ok = false;
  }
  // The file is replaced whole or not at all; when not, it still holds the host's own records,
  // which the host must not take for the answer.
  if (!ok && FileFound(fn)) DeleteFileQuiet(fn);
  return ok;
}
