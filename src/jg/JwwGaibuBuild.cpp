// TJGdata: filling the store by program. The setters choose the attributes of what is appended
// next; the appenders check their geometry and store one record each, entered in the order list.
#include <cmath>
#include <string>
#include <vector>

#include "JwwGaibu.h"
#include "JwwGaibuLine.h"
#include "MyFunc.h"
#include "SolidRules.h"

// ---- the append attributes ----

void TJGdata::A_LGrp(int lgrp) {
  w_LGrp = lgrp;
}

void TJGdata::A_Lay(int lay) {
  w_Lay = lay;
}

// With mode 1 the colour is a list position, so 10 is stored as 101 and 0 or less as the host's
// current colour; in other modes the code is kept as given. aCol follows the stored code, and
// ColRGB yields 0 for a code outside its table.
void TJGdata::A_Col(int col, int mode) {
  if (mode == 1) col = ConvCol(col);
  w_Col = col;
  aCol = ColRGB(col);
}

void TJGdata::A_Ltp(int ltp, int mode) {
  // Positions up to 9 stay, 10 becomes 11, 18 becomes 19 and 19 becomes 31; 0 or less takes
  // CurLtp.
  if (mode == 1) ltp = ConvLtp(ltp);
  w_Ltp = ltp;
}

void TJGdata::A_Wid(int wid) {
  // Unlike S_Wid this does not ask WidF, so the width is kept even when the host's file has no
  // width record.
  wid = ResolveWidth(*this, wid);
  w_Wid = wid;
}

void TJGdata::A_Mjs(int mjs, double mw, double mh, double md, int col, int mode) {
  // The call rewrites its arguments in place, so it has to come before the assignments: with kind
  // 11 and CurMjs 0, sizes and colour all come from the host's current values.
  ResolveTextKind(*this, mjs, mw, mh, md, col, mode);
  // The free sizes are kept whatever the kind; they only count for kind 0.
  w_MjsW = mw;
  w_MjsH = mh;
  w_MjsD = md;
  w_MjsC = col;
  w_Mjs = mjs;
  aCol = ColRGB(col);
}

void TJGdata::A_Mbs(int mbs) {
  if (mbs < 0 || mbs > 8) mbs = 0;
  w_Mbs = mbs;
}

void TJGdata::A_Font(const std::u16string& fnt) {
  // The condition covers both tests: an empty name and "<>" each select CurFont.
  w_Font = fnt.empty() || fnt == u"<>" ? CurFont : fnt;
}

void TJGdata::A_PCol(int col, int mode) {
  if (mode == 1) col = ConvCol(col);
  w_PtCol = col;
  aCol = ColRGB(col);
}

void TJGdata::A_SCol(int col) {
  if (col < 0 || col > 16777215) col = 0;
  w_SlCol = col;
  aSCol = col;
}

void TJGdata::A_SColRGB(int r, int g, int b) {
  // A channel out of range becomes 0 and is not clamped to 255; the other two keep their values.
  if (r < 0 || r > 255) r = 0;
  if (g < 0 || g > 255) g = 0;
  if (b < 0 || b > 255) b = 0;
  // Red sits in the lowest byte: 255, 128, 0 gives 255 + 32768 = 33023. After the checks above the
  // sum stays within the 0 to 16777215 that A_SCol accepts.
  w_SlCol = r + g * 256 + b * 65536;
  aSCol = w_SlCol;
}

void TJGdata::A_Attr(int att) {
  // The host knows z4 only without z5.
  int bits = att & (1 | 2 | 4 | 16);
  // The mask has removed the 8 and every higher bit, so adding it back cannot count it twice: 8
  // stays 8, while 24 becomes 16.
  if ((att & 8) != 0 && (att & 16) == 0) bits += 8;
  w_Attr = bits;
}

// ---- the appenders ----

void TJGdata::A_Line(double ax1, double ay1, double ax2, double ay2) {
  // The test must come before StoreEntity, which hands out the record to fill; returning after it
  // would leave a record without geometry.
  if (PointsCoincide(ax1, ay1, ax2, ay2)) return;
  TJwwEntLine& r = StoreEntity(*this, kEntLine, EntLine, EntLineN);
  r.x1 = ax1;
  r.y1 = ay1;
  r.x2 = ax2;
  r.y2 = ay2;
}

void TJGdata::A_Ten(double ax, double ay) {
  TJwwEntPnt& r = StoreEntity(*this, kEntPnt, EntPnt, EntPntN);
  // Points and marks take their colour from A_PCol, not from A_Col.
  r.att.Col = w_PtCol;
  r.px = ax;
  r.py = ay;
}

void TJGdata::A_Mark(double ax, double ay, double abai, double aang, int acod) {
  if (acod < -7 || acod > 11) acod = -3;
  // A scale of about zero becomes 1; a negative one passes, since only its magnitude is tested.
  if (std::fabs(abai) <= kPointTol) abai = 1;
  TJwwEntMark& r = StoreEntity(*this, kEntMark, EntMark, EntMarkN);
  r.att.Col = w_PtCol;
  r.px = ax;
  r.py = ay;
  r.bai = abai;
  r.ang = aang;
  r.cod = acod;
}

void TJGdata::A_Circle(double ax, double ay, double ar) {
  // The plain comparison drops negative radii along with those near zero.
  if (ar <= kPointTol) return;
  TJwwEntCircle& r = StoreEntity(*this, kEntCirc, EntCirc, EntCircN);
  r.cx = ax;
  r.cy = ay;
  r.cr = ar;
}

void TJGdata::A_Arc(double ax, double ay, double ar, double asa, double aea, double ah,
                    double aka) {
  if (ar <= kPointTol) return;
  // A flattening of about zero is stored as 1, whereas S_Arc drops such an arc.
  if (std::fabs(ah) <= kPointTol) ah = 1;
  TJwwEntArc& r = StoreEntity(*this, kEntArc, EntArc, EntArcN);
  r.cx = ax;
  r.cy = ay;
  r.cr = ar;
  r.sa = asa;
  r.ea = aea;
  r.he = ah;
  r.ka = aka;
}

void TJGdata::A_Text(int ano, double ax1, double ay1, double ax2, double ay2,
                     const std::u16string& am) {
  // ax2 and ay2 are a direction, not an end point, so they are tested against zero and not against
  // ax1 and ay1. DeleteBlanks serves the test only; the text is stored with its blanks.
  if (NullVector(ax2, ay2) || DeleteBlanks(am).empty()) return;
  if (ano < 0 || ano > 9) ano = 0;
  TJwwEntText& r = StoreEntity(*this, kEntText, EntText, EntTextN);
  r.no = ano;
  SetTextAttr(*this, r);
  r.x1 = ax1;
  r.y1 = ay1;
  r.x2 = ax2;
  r.y2 = ay2;
  r.st = am;
}

void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, const std::u16string& m) {
  if (PointsCoincide(lx1, ly1, lx2, ly2) || NullVector(tx2, ty2)) return;
  // A text of blanks only counts as none and is replaced by the measured length: ends at 0, 0 and
  // 3, 4 give a length of 5.
  std::u16string text = DeleteBlanks(m).empty() ? DimLengthText(lx1, ly1, lx2, ly2) : m;
  TJwwEntDim& r = StoreEntity(*this, kEntDim, EntDim, EntDimN);
  SetEntAttr(r.lin.att);
  SetEntAttr(r.txt.att);
  r.lin.CrvNo = 0;
  r.lin.x1 = lx1;
  r.lin.y1 = ly1;
  r.lin.x2 = lx2;
  r.lin.y2 = ly2;
  // TextKeyword writes kind 2 as cs, the keyword S_Dim uses for a dimension's text.
  r.txt.no = 2;
  SetTextAttr(*this, r.txt);
  r.txt.x1 = tx1;
  r.txt.y1 = ty1;
  r.txt.x2 = tx2;
  r.txt.y2 = ty2;
  r.txt.st = std::move(text);
}

void TJGdata::A_Solid2(double ax1, double ay1, double ax2, double ay2) {
  // S_Solid2 puts its corners through the same AcceptSolid2, so stored and sent solids follow one
  // rule; the three and four corner forms are paired likewise.
  StoreSolid(*this, AcceptSolid2(ax1, ay1, ax2, ay2));
}

void TJGdata::A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3) {
  StoreSolid(*this, AcceptSolid3(ax1, ay1, ax2, ay2, ax3, ay3));
}

void TJGdata::A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                       double ax4, double ay4) {
  StoreSolid(*this, AcceptSolid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4));
}

namespace {

// A template because TJwwEntSldC and TJwwEntSldD are separate types sharing these fields. What
// differs, fl or ri, is left for the caller to set.
template <class T>
void FillCircularSolid(T& r, int colour, double ax, double ay, double ar, double ah, double aka,
                       double asa, double ada) {
  r.Color = colour;
  r.cx = ax;
  r.cy = ay;
  r.cr = ar;
  r.he = ah;
  r.ka = aka;
  r.sa = asa;
  r.da = ada;
}

}  // namespace

void TJGdata::A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int acod) {
  if (!SolidCAccepted(ar, ah, acod)) return;
  TJwwEntSldC& r = StoreEntity(*this, kEntSldC, EntSldC, EntSldCN);
  FillCircularSolid(r, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
  r.fl = acod;
}

void TJGdata::A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int acod) {
  if (!SolidDAccepted(ar, ah, acod)) return;
  // The record type is the one A_SolidC uses; only the list and the kind passed here tell the two
  // shapes apart.
  TJwwEntSldC& r = StoreEntity(*this, kEntSldE, EntSldE, EntSldEN);
  FillCircularSolid(r, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
  r.fl = acod;
}

void TJGdata::A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
  if (!RingAccepted(ar, ah, ari)) return;
  TJwwEntSldD& r = StoreEntity(*this, kEntSldO, EntSldO, EntSldON);
  FillCircularSolid(r, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
  r.ri = ari;
}

void TJGdata::A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
  if (!RingAccepted(ar, ah, ari)) return;
  // Same check and record type as A_SolidO, but a list and kind of its own.
  TJwwEntSldD& r = StoreEntity(*this, kEntSldG, EntSldG, EntSldGN);
  FillCircularSolid(r, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
  r.ri = ari;
}
