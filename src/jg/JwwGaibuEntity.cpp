// TJGdata: the entity commands, one piece of geometry each, and the polyline buffer. Geometry
// the host could not draw, degenerate or with a number that is not finite, is dropped without a
// trace.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "JwwGaibu.h"
#include "JwwGaibuLine.h"
#include "MyFunc.h"
#include "SolidRules.h"

// Rounds the distance to the nearest multiple of 1e-10 before it is turned into text, so tiny
// errors from the coordinates don't show. For 2.99999999996 the quotient is 29999999999.6, adding
// 0.5 and cutting gives 30000000000, and the text is made from 3.
std::u16string DimLengthText(double x1, double y1, double x2, double y2) {
  // Extended precision, as the host's own figures are made; truncl keeps huge lengths defined.
  const long double d = PointDist(x1, y1, x2, y2);
  const long double snapped = truncl(d / 1e-10L + 0.5L) * 1e-10L;
  return FloatToText(static_cast<double>(snapped));
}

// Breaks are taken out, not replaced: "A\r\nB" becomes "AB". A break left in would split one
// command over two lines.
std::u16string WithoutLineBreaks(std::u16string_view s) {
  std::u16string r;
  r.reserve(s.size());
  for (char16_t c : s)
    if (c != u'\r' && c != u'\n') r += c;
  return r;
}

std::u16string RealsLine(std::u16string_view head, const double* values, std::size_t n) {
  std::u16string r(head);
  for (std::size_t k = 0; k < n; ++k) {
    // An empty head gets no blank behind it, so a plain line command starts directly with its
    // first number.
    if (!r.empty()) r += u' ';
    r += FloatToText(values[k]);
  }
  return r;
}

void TJGdata::S_Line(double x1, double y1, double x2, double y2) {
  if (!LineGoesOut(x1, y1, x2, y2)) return;
  SendMem(RealsLine(u"", {x1, y1, x2, y2}));
}

// Opens a run of segments that S_PLineEnd has to close; S_PLine does both itself.
void TJGdata::S_PLineStart() {
  SendMem(u"pl");
}

void TJGdata::S_PLineEnd() {
  SendMem(u"#");
}

void TJGdata::S_PLineSet(double px1, double py1, double px2, double py2) {
  // Exactly one entry more per segment, not a block.
  FitCount(t_PLine, t_PLineN);
  // Taken only after FitCount, which rules out a negative count that would turn into a huge size
  // here.
  const std::size_t n = static_cast<std::size_t>(t_PLineN);
  // Also cuts off old segments lying behind a count that was lowered by hand.
  t_PLine.resize(n + 1);
  t_PLine[n] = TJwwPLine{px1, py1, px2, py2};
  ++t_PLineN;
}

// Sends the buffered segments but leaves them in the buffer. Without S_PLineReset the next S_PLine
// sends them again, together with whatever was added since.
void TJGdata::S_PLine() {
  // The count can be set from outside, so the loop is held to the entries that really exist; zero
  // or less counts as empty.
  const std::size_t n =
      t_PLineN > 0 ? std::min(static_cast<std::size_t>(t_PLineN), t_PLine.size()) : 0;
  if (n == 0) return;
  // A single segment goes out as an ordinary line, without the "pl" and "#" around it.
  if (n == 1) {
    const TJwwPLine& p = t_PLine[0];
    S_Line(p.x1, p.y1, p.x2, p.y2);
    return;
  }
  S_PLineStart();
  for (std::size_t i = 0; i < n; ++i) {
    const TJwwPLine& p = t_PLine[i];
    S_Line(p.x1, p.y1, p.x2, p.y2);
  }
  S_PLineEnd();
}

void TJGdata::S_PLineReset() {
  t_PLineN = 0;
  // Swapping gives the memory back; assigning {} would only clear the entries.
  std::vector<TJwwPLine>().swap(t_PLine);
}

void TJGdata::S_Ten(double x, double y) {
  if (!PointGoesOut(x, y)) return;
  SendMem(RealsLine(u"pt", {x, y}));
}

void TJGdata::S_Mark(double x, double y, double bai, double ang, int cod) {
  if (cod < -7 || cod > 11) cod = -3;
  // A NaN fails this comparison, stays as it is and is caught by the finite check below.
  if (std::fabs(bai) <= kPointTol) bai = 1;
  if (!AllFinite({x, y, bai, ang})) return;
  SendMem(RealsLine(u"pt", {x, y, bai, ang}) + u' ' + IntToText(cod));
}

void TJGdata::S_Circle(double x, double y, double r) {
  if (!CircleGoesOut(x, y, r)) return;
  SendMem(RealsLine(u"ci", {x, y, r}));
}

void TJGdata::S_Arc(double x, double y, double r, double sa, double ea, double h, double ka) {
  if (!ArcGoesOut(x, y, r, sa, ea, h, ka)) return;
  // Shares the keyword with S_Circle; seven numbers instead of three mark the arc.
  SendMem(RealsLine(u"ci", {x, y, r, sa, ea, h, ka}));
}

namespace {

const char16_t* TextKeyword(int no) {
  switch (no) {
    case 1:
      return u"cv";
    case 2:
      return u"cs";
    case 3:
      return u"cr";
    case 4:
      return u"co";
    case 5:
      return u"cp";
    case 6:
      return u"ct";
    case 7:
      return u"ck";
    case 8:
      return u"cz";
    case 9:
      return u"c2";
    default:
      return u"ch";
  }
}

}  // namespace

void TJGdata::S_Text(int no, double x1, double y1, double x2, double y2, const std::u16string& m) {
  // The second pair is a direction, not an end point, hence the test against the null vector.
  // Blanks are removed for the emptiness test only; the text sent keeps its own.
  if (!AllFinite({x1, y1, x2, y2}) || NullVector(x2, y2) || DeleteBlanks(m).empty()) return;
  // The double quote ends the host's tokens: the text runs to the end of the line as it is.
  SendMem(RealsLine(TextKeyword(no), {x1, y1, x2, y2}) + u" \"" + WithoutLineBreaks(m));
}

void TJGdata::S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, const std::u16string& m) {
  // All refusals come before the first SendMem, so the four lines of a dimension are buffered
  // together or not at all.
  if (!AllFinite({lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2}) || PointsCoincide(lx1, ly1, lx2, ly2) ||
      NullVector(tx2, ty2))
    return;
  // Without a text of the caller's the length is written, and far apart ends can make it INF.
  const bool lengthText = DeleteBlanks(m).empty();
  if (lengthText && !std::isfinite(PointDist(lx1, ly1, lx2, ly2))) return;
  const std::u16string text = lengthText ? DimLengthText(lx1, ly1, lx2, ly2) : WithoutLineBreaks(m);
  SendMem(u"msg");
  SendMem(RealsLine(u"", {lx1, ly1, lx2, ly2}));
  // The quote closes this line and the text follows as a line of its own, unlike in S_Text.
  SendMem(RealsLine(u"cs", {tx1, ty1, tx2, ty2}) + u" \"");
  SendMem(text);
}

void TJGdata::S_Solid2(double x1, double y1, double x2, double y2) {
  SendSolid(*this, AcceptSolid2(x1, y1, x2, y2));
}

void TJGdata::S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3) {
  SendSolid(*this, AcceptSolid3(x1, y1, x2, y2, x3, y3));
}

void TJGdata::S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4) {
  SendSolid(*this, AcceptSolid4(x1, y1, x2, y2, x3, y3, x4, y4));
}

void TJGdata::S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                       int cod) {
  if (!SolidCAccepted(r, h, cod) || !AllFinite({x, y, r, h, ka, sa, da})) return;
  // The code is appended separately because RealsLine formats doubles only.
  SendMem(RealsLine(u"sc", {x, y, r, h, ka, sa, da}) + u' ' + IntToText(cod));
}

void TJGdata::S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                       int cod) {
  if (!SolidDAccepted(r, h, cod) || !AllFinite({x, y, r, h, ka, sa, da})) return;
  SendMem(RealsLine(u"se", {x, y, r, h, ka, sa, da}) + u' ' + IntToText(cod));
}

void TJGdata::S_SolidO(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
  if (!RingAccepted(r, h, ri) || !AllFinite({x, y, r, h, ka, sa, da, ri})) return;
  // The ring commands end with the real `ri`, where "sc" and "se" carry an integer code.
  SendMem(RealsLine(u"so", {x, y, r, h, ka, sa, da, ri}));
}

void TJGdata::S_SolidG(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
  if (!RingAccepted(r, h, ri) || !AllFinite({x, y, r, h, ka, sa, da, ri})) return;
  SendMem(RealsLine(u"sg", {x, y, r, h, ka, sa, da, ri}));
}

// Settles the text kind in place. A kind from 0 to 10 stays as given; any other becomes the
// current one. If that is 0, the current free sizes and colour replace the caller's, including a
// colour just converted; if it is, say, 3, the caller's values stay untouched.
void ResolveTextKind(TJGdata& jg, int& mjs, double& mw, double& mh, double& md, int& col,
                     int mode) {
  if (mode == 1) col = jg.ConvCol(col);
  if (mjs < 0 || mjs > 10) {
    mjs = jg.CurMjs;
    if (mjs == 0) {
      mw = jg.CurMjsW;
      mh = jg.CurMjsH;
      md = jg.CurMjsD;
      col = jg.CurMjsC;
    }
  }
}

// The range check comes after the substitution, so it covers the current width too: 30000 stays,
// while 30001 and -5 become 0.
int ResolveWidth(const TJGdata& jg, int wid) {
  if (wid == -1) wid = jg.CurWid;
  return wid < 0 || wid > 30000 ? 0 : wid;
}
