// TJGdata: writing the whole entity store back to the host as drawing commands, one private
// re-emitter per entity kind, with the caller's overrides of layer group, layer, colours, line
// type, width and text code.
#include "JwwGaibuReemit.h"

#include <climits>
#include <cstdint>
#include <vector>

#include "FileHelpers.h"
#include "JwwGaibu.h"

namespace {

ReemitPollHook g_PollHook = nullptr;

// Every Escape poll of the re-emission goes through here, so that a test can press the key
// after a given number of polls.
bool EscapeDown() {
  if (g_PollHook) g_PollHook();
  return EscPressed();
}

// A layer group or layer override counts only inside 0..15.
int LayerOr(int over, int stored) {
  return over >= 0 && over <= 15 ? over : stored;
}

// The other overrides are left open by -1 alone; anything else goes to the attribute command,
// which applies its own range rule.
int ValueOr(int over, int stored) {
  return over == -1 ? stored : over;
}

// The order list holds EntN entries, but the array may be shorter (DataFree, a count set by a
// script): only entries that exist are walked.
int UsableEntries(const TJGdata& d) {
  if (d.EntN <= 0) return 0;
  const std::size_t n = static_cast<std::size_t>(d.EntN);
  return static_cast<int>(n < d.EntNo.size() ? n : d.EntNo.size());
}

// One line of a polyline block in waiting: its curve number and its order-list position.
struct CurveMember {
  int crv = 0;
  int pos = 0;
};

// Stable LSD radix sort by curve number (all above 0), a byte per pass and only as many passes as
// the highest number needs. Members come in ascending position, so each curve keeps its members
// in order-list order; the time is linear in the number of members however large the curve
// numbers are.
void SortByCurve(std::vector<CurveMember>& m, int highest) {
  std::vector<CurveMember> tmp(m.size());
  const auto top = static_cast<std::uint32_t>(highest);
  for (int shift = 0; shift < 32 && (top >> shift) != 0; shift += 8) {
    std::size_t start[257] = {};
    for (const CurveMember& e : m)
      ++start[((static_cast<std::uint32_t>(e.crv) >> shift) & 255) + 1];
    for (int b = 0; b < 256; ++b) start[b + 1] += start[b];
    for (const CurveMember& e : m)
      tmp[start[(static_cast<std::uint32_t>(e.crv) >> shift) & 255]++] = e;
    m.swap(tmp);
  }
}

}  // namespace

void SetReemitPollHook(ReemitPollHook hook) {
  g_PollHook = hook;
}

// ---- the per-kind re-emitters ----

namespace {

// The overrides of one re-emission call as the re-emitters receive them (S_EntAll's a1 to a8).
struct TOverrides {
  int lgrp = -1, lay = -1, col = -1, ltp = -1, wid = -1, mcol = -1, mbs = -1, scol = 0;
};

// The colour command a kind writes: the line colour ("lc"), the point colour ("pn"), a solid's
// colour (its RGB value or a colour number), or none (a text's colour is part of its kind).
enum class TColourCommand { kLine, kPoint, kSolid, kNone };

// What one entity writes in front of its own command, and where the values are stored.
struct TPrologue {
  const TJwwEntAttr& att;   // layer group, layer and the markers
  const TJwwEntAttr& look;  // colour, line type and width (a dimension's come from its line)
  TColourCommand colour;
  bool ltp = false;                   // writes a line type
  bool wid = false;                   // writes a width
  int solidColour = 0;                // a solid's stored RGB value
  const TJwwEntText* text = nullptr;  // a text's or a dimension's text settings
  bool opensBlock = false;            // a polyline member that opens its block ("pl")
};

// Text kind, text code and font of a text or a dimension text. A text colour override can only
// be expressed by the free kind 0, so it keeps the stored sizes and drops the numbered kind.
void TextSteps(TJGdata& d, const TJwwEntText& t, int mcol, int mbs) {
  if (mcol == -1)
    d.S_Mjs(t.cn, t.mw, t.mh, t.md, t.att.Col, 0);
  else
    d.S_Mjs(0, t.mw, t.mh, t.md, mcol, 0);
  d.S_Mbs(ValueOr(mbs, t.cc));
  d.S_Font(t.fo);
}

// A solid's colour: its own RGB value when it was stored with colour 10, the caller's RGB value
// when the override is 10, otherwise a plain colour number.
void SolidColour(TJGdata& d, const TJwwEntAttr& att, int color, int col, int scol) {
  if (col == -1) {
    if (att.Col == 10)
      d.S_SCol(color);
    else
      d.S_Col(att.Col, 0);
  } else if (col == 10) {
    d.S_SCol(scol);
  } else {
    d.S_Col(col, 0);
  }
}

// The attribute commands in front of every re-emitted entity, in the one order the host reads
// them: layer group and layer, the kind's colour, line type and width, the text settings, the
// opening of a polyline block, and the markers last, right before the entity they belong to.
// The stored values are host codes already, so nothing is converted (mode 0).
void WritePrologue(TJGdata& d, const TPrologue& p, const TOverrides& o) {
  d.S_LGrp(LayerOr(o.lgrp, p.att.LGrp));
  d.S_Lay(LayerOr(o.lay, p.att.Lay));
  switch (p.colour) {
    case TColourCommand::kLine:
      d.S_Col(ValueOr(o.col, p.look.Col), 0);
      break;
    case TColourCommand::kPoint:
      d.S_PCol(ValueOr(o.col, p.look.Col), 0);
      break;
    case TColourCommand::kSolid:
      SolidColour(d, p.look, p.solidColour, o.col, o.scol);
      break;
    case TColourCommand::kNone:
      break;
  }
  if (p.ltp) d.S_Ltp(ValueOr(o.ltp, p.look.Ltp), 0);
  if (p.wid) d.S_Wid(ValueOr(o.wid, p.look.Wid));
  if (p.text) TextSteps(d, *p.text, o.mcol, o.mbs);
  if (p.opensBlock) d.S_PLineStart();
  d.S_Attr(p.att.Attr);
}

// Lines, circles and arcs: line colour, line type and width.
TPrologue Lined(const TJwwEntAttr& att) {
  return {att, att, TColourCommand::kLine, true, true};
}

// Points and marks: the point colour and the width.
TPrologue Pointed(const TJwwEntAttr& att) {
  return {att, att, TColourCommand::kPoint, false, true};
}

// Solids: their colour; the width only for those the host draws with an outline width.
TPrologue Solid(const TJwwEntAttr& att, int color, bool wid) {
  TPrologue p{att, att, TColourCommand::kSolid, false, wid};
  p.solidColour = color;
  return p;
}

}  // namespace

void TJGdata::S_EntLine(int idx, int lgrp, int lay, int col, int ltp, int wid) {
  const TJwwEntLine* e = EntryAt(EntLine, EntLineN, idx);
  if (!e) return;
  WritePrologue(*this, Lined(e->att), {lgrp, lay, col, ltp, wid});
  S_Line(e->x1, e->y1, e->x2, e->y2);
}

// A line as a member of a polyline block: opens the block ("pl") when the line's curve number is
// not the one open, and closes it ("#") unless the entry after `pos` is a line of the same curve.
// An index outside the store writes nothing, leaves `crv` alone and answers false.
bool TJGdata::S_EntLineP(int idx, int pos, int& crv, int lgrp, int lay, int col, int ltp, int wid) {
  const TJwwEntLine* e = EntryAt(EntLine, EntLineN, idx);
  if (!e) return false;
  TPrologue p = Lined(e->att);
  p.opensBlock = e->CrvNo > 0 && e->CrvNo != crv;
  if (p.opensBlock) crv = e->CrvNo;
  WritePrologue(*this, p, {lgrp, lay, col, ltp, wid});
  S_Line(e->x1, e->y1, e->x2, e->y2);

  bool goesOn = false;
  const std::int64_t next = static_cast<std::int64_t>(pos) + 1;
  if (crv > 0 && next >= 0 && next <= static_cast<std::int64_t>(EntN) - 1) {
    const TJwwEntNo* n = EntryAt(EntNo, EntN, static_cast<int>(next));
    if (n && n->yn == kEntLine) {
      const TJwwEntLine* l = EntryAt(EntLine, EntLineN, n->no);
      goesOn = l && l->CrvNo == crv;
    }
  }
  if (!goesOn) {
    if (crv > 0) S_PLineEnd();
    crv = 0;
  }
  return goesOn;
}

void TJGdata::S_EntCirc(int idx, int lgrp, int lay, int col, int ltp, int wid) {
  const TJwwEntCircle* e = EntryAt(EntCirc, EntCircN, idx);
  if (!e) return;
  WritePrologue(*this, Lined(e->att), {lgrp, lay, col, ltp, wid});
  S_Circle(e->cx, e->cy, e->cr);
}

void TJGdata::S_EntArc(int idx, int lgrp, int lay, int col, int ltp, int wid) {
  const TJwwEntArc* e = EntryAt(EntArc, EntArcN, idx);
  if (!e) return;
  WritePrologue(*this, Lined(e->att), {lgrp, lay, col, ltp, wid});
  S_Arc(e->cx, e->cy, e->cr, e->sa, e->ea, e->he, e->ka);
}

void TJGdata::S_EntPnt(int idx, int lgrp, int lay, int col, int wid) {
  const TJwwEntPnt* e = EntryAt(EntPnt, EntPntN, idx);
  if (!e) return;
  WritePrologue(*this, Pointed(e->att), {lgrp, lay, col, -1, wid});
  S_Ten(e->px, e->py);
}

void TJGdata::S_EntMark(int idx, int lgrp, int lay, int col, int wid) {
  const TJwwEntMark* e = EntryAt(EntMark, EntMarkN, idx);
  if (!e) return;
  WritePrologue(*this, Pointed(e->att), {lgrp, lay, col, -1, wid});
  S_Mark(e->px, e->py, e->bai, e->ang, e->cod);
}

void TJGdata::S_EntText(int idx, int lgrp, int lay, int mcol, int mbs) {
  const TJwwEntText* e = EntryAt(EntText, EntTextN, idx);
  if (!e) return;
  TPrologue p{e->att, e->att, TColourCommand::kNone};
  p.text = e;
  WritePrologue(*this, p, {lgrp, lay, -1, -1, -1, mcol, mbs});
  S_Text(e->no, e->x1, e->y1, e->x2, e->y2, e->st);
}

// A dimension takes its layer group, layer and markers from its own attributes, its colour, line
// type and width from its line, and its text settings from its text.
void TJGdata::S_EntDim(int idx, int lgrp, int lay, int col, int ltp, int wid, int mcol, int mbs) {
  const TJwwEntDim* e = EntryAt(EntDim, EntDimN, idx);
  if (!e) return;
  TPrologue p{e->att, e->lin.att, TColourCommand::kLine, true, true};
  p.text = &e->txt;
  WritePrologue(*this, p, {lgrp, lay, col, ltp, wid, mcol, mbs});
  S_Dim(e->lin.x1, e->lin.y1, e->lin.x2, e->lin.y2, e->txt.x1, e->txt.y1, e->txt.x2, e->txt.y2,
        e->txt.st);
}

void TJGdata::S_EntSld2(int idx, int lgrp, int lay, int col, int scol, int wid) {
  const TJwwEntSld2* e = EntryAt(EntSld2, EntSld2N, idx);
  if (!e) return;
  WritePrologue(*this, Solid(e->att, e->Color, true), {lgrp, lay, col, -1, wid, -1, -1, scol});
  S_Solid2(e->x1, e->y1, e->x2, e->y2);
}

void TJGdata::S_EntSld3(int idx, int lgrp, int lay, int col, int scol) {
  const TJwwEntSld3* e = EntryAt(EntSld3, EntSld3N, idx);
  if (!e) return;
  WritePrologue(*this, Solid(e->att, e->Color, false), {lgrp, lay, col, -1, -1, -1, -1, scol});
  S_Solid3(e->x1, e->y1, e->x2, e->y2, e->x3, e->y3);
}

void TJGdata::S_EntSld4(int idx, int lgrp, int lay, int col, int scol) {
  const TJwwEntSld4* e = EntryAt(EntSld4, EntSld4N, idx);
  if (!e) return;
  WritePrologue(*this, Solid(e->att, e->Color, false), {lgrp, lay, col, -1, -1, -1, -1, scol});
  S_Solid4(e->x1, e->y1, e->x2, e->y2, e->x3, e->y3, e->x4, e->y4);
}

void TJGdata::S_EntSldC(int idx, int lgrp, int lay, int col, int scol) {
  const TJwwEntSldC* e = EntryAt(EntSldC, EntSldCN, idx);
  if (!e) return;
  WritePrologue(*this, Solid(e->att, e->Color, false), {lgrp, lay, col, -1, -1, -1, -1, scol});
  S_SolidC(e->cx, e->cy, e->cr, e->he, e->ka, e->sa, e->da, e->fl);
}

void TJGdata::S_EntSldE(int idx, int lgrp, int lay, int col, int scol, int wid) {
  const TJwwEntSldC* e = EntryAt(EntSldE, EntSldEN, idx);
  if (!e) return;
  WritePrologue(*this, Solid(e->att, e->Color, true), {lgrp, lay, col, -1, wid, -1, -1, scol});
  S_SolidD(e->cx, e->cy, e->cr, e->he, e->ka, e->sa, e->da, e->fl);
}

void TJGdata::S_EntSldO(int idx, int lgrp, int lay, int col, int scol) {
  const TJwwEntSldD* e = EntryAt(EntSldO, EntSldON, idx);
  if (!e) return;
  WritePrologue(*this, Solid(e->att, e->Color, false), {lgrp, lay, col, -1, -1, -1, -1, scol});
  S_SolidO(e->cx, e->cy, e->cr, e->he, e->ka, e->sa, e->da, e->ri);
}

void TJGdata::S_EntSldG(int idx, int lgrp, int lay, int col, int scol) {
  const TJwwEntSldD* e = EntryAt(EntSldG, EntSldGN, idx);
  if (!e) return;
  WritePrologue(*this, Solid(e->att, e->Color, false), {lgrp, lay, col, -1, -1, -1, -1, scol});
  S_SolidG(e->cx, e->cy, e->cr, e->he, e->ka, e->sa, e->da, e->ri);
}

// ---- the whole store ----

namespace {

// One order-list entry, with the overrides each kind reads. Block inserts
// and unknown kind codes write nothing.
void EmitEntry(TJGdata& d, const TJwwEntNo& e, int a1, int a2, int a3, int a4, int a5, int a6,
               int a7, int a8) {
  switch (e.yn) {
    case kEntLine:
      d.S_EntLine(e.no, a1, a2, a3, a4, a5);
      break;
    case kEntCirc:
      d.S_EntCirc(e.no, a1, a2, a3, a4, a5);
      break;
    case kEntArc:
      d.S_EntArc(e.no, a1, a2, a3, a4, a5);
      break;
    case kEntText:
      d.S_EntText(e.no, a1, a2, a6, a7);
      break;
    case kEntPnt:
      d.S_EntPnt(e.no, a1, a2, a3, a5);
      break;
    case kEntMark:
      d.S_EntMark(e.no, a1, a2, a3, a5);
      break;
    case kEntDim:
      d.S_EntDim(e.no, a1, a2, a3, a4, a5, a6, a7);
      break;
    case kEntSld2:
      d.S_EntSld2(e.no, a1, a2, a3, a8, a5);
      break;
    case kEntSld3:
      d.S_EntSld3(e.no, a1, a2, a3, a8);
      break;
    case kEntSld4:
      d.S_EntSld4(e.no, a1, a2, a3, a8);
      break;
    case kEntSldC:
      d.S_EntSldC(e.no, a1, a2, a3, a8);
      break;
    case kEntSldE:
      d.S_EntSldE(e.no, a1, a2, a3, a8, a5);
      break;
    case kEntSldO:
      d.S_EntSldO(e.no, a1, a2, a3, a8);
      break;
    case kEntSldG:
      d.S_EntSldG(e.no, a1, a2, a3, a8);
      break;
    default:
      break;
  }
}

}  // namespace

void TJGdata::S_EntAll(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8) {
  if (Zusun) SendMem(u"bz");
  const int n = UsableEntries(*this);
  for (int i = 0; i < n; ++i) {
    if (i % 100 == 0 && EscapeDown()) {
      StopJwwGaibu();
      break;
    }
    const TJwwEntNo e = EntNo[static_cast<std::size_t>(i)];
    EmitEntry(*this, e, a1, a2, a3, a4, a5, a6, a7, a8);
  }
  S_LGrp(CurLGrp);
  S_Lay(CurLay);
}

// Lines that came from one polyline of the host (curve number above 0) are held back and written
// after everything else, one "pl" ... "#" block per curve number in ascending order, the members
// of a block in order-list order. The lines are grouped once by curve number, so the time is
// linear in the store's size however the members are spread and however large the numbers are.
void TJGdata::S_EntAllp(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8) {
  if (Zusun) SendMem(u"bz");
  const int n = UsableEntries(*this);
  bool aborted = false;
  int highest = 0;
  std::vector<CurveMember> members;
  for (int i = 0; i < n; ++i) {
    if (i % 100 == 0 && EscapeDown()) {
      aborted = true;
      break;
    }
    const TJwwEntNo e = EntNo[static_cast<std::size_t>(i)];
    if (e.yn != kEntLine) {
      EmitEntry(*this, e, a1, a2, a3, a4, a5, a6, a7, a8);
      continue;
    }
    const TJwwEntLine* l = EntryAt(EntLine, EntLineN, e.no);
    if (!l) continue;
    if (l->CrvNo > 0) {
      members.push_back({l->CrvNo, i});
      if (l->CrvNo > highest) highest = l->CrvNo;
    } else {
      int open = 0;
      S_EntLineP(e.no, i, open, a1, a2, a3, a4, a5);
    }
  }

  if (!aborted && highest > 0) {
    SortByCurve(members, highest);
    // "No further member": a position whose successor lies behind the order list.
    const int pastEnd = EntN < INT_MAX ? EntN + 1 : INT_MAX;
    std::size_t k = 0;
    while (k < members.size()) {
      // One poll per curve number that has lines; numbers no line carries would write nothing.
      if (EscapeDown()) {
        aborted = true;
        break;
      }
      const int curve = members[k].crv;
      int crv = 0;
      for (; k < members.size() && members[k].crv == curve; ++k) {
        const bool more = k + 1 < members.size() && members[k + 1].crv == curve;
        const int pos = more ? members[k + 1].pos - 1 : pastEnd;
        const int idx = EntNo[static_cast<std::size_t>(members[k].pos)].no;
        S_EntLineP(idx, pos, crv, a1, a2, a3, a4, a5);
      }
    }
  }

  if (aborted) StopJwwGaibu();
  S_LGrp(CurLGrp);
  S_Lay(CurLay);
}
