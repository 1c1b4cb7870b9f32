// TJGdata: reading the host's exchange file JWC_TEMP.TXT into the store, one record a line.
//
// Each line is split into tokens and token 0 is matched against the records in a fixed order:
// the first record whose keyword and token count both fit is applied. The order matters where
// a keyword test and a count test both have to hold ("hs 1 2 3" is not a scale record, so it is
// read as a line of four numbers), so the rules below keep it, grouped by the first character
// of their keyword only to avoid comparing every line with every keyword.
//
// Every array index taken from the file or from the attribute state is checked before use: the
// attribute state can be set to anything by the building calls, and DataFree empties the arrays.
#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "BatchQueue.h"
#include "FileHelpers.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "Platform.h"
#include "Scan16.h"
#include "SolidRules.h"
#include "Tokenizer.h"

namespace {

using std::u16string_view;
// Keyword literals as views: their lengths are known when compiling.
using namespace std::string_view_literals;

// Written out, so that the compiler turns a test against a keyword literal into two or three
// comparisons: it runs for most keyword lines several times.
[[gnu::always_inline]] inline bool BeginsWith(u16string_view s, u16string_view kw) {
  if (s.size() < kw.size()) return false;
  for (std::size_t i = 0; i < kw.size(); ++i)
    if (s[i] != kw[i]) return false;
  return true;
}

// The at most n code units of s from index i, as the text helpers count them.
u16string_view Mid(u16string_view s, int i, int n) {
  if (i < 0) i = 0;
  if (n < 1 || static_cast<std::size_t>(i) >= s.size()) return {};
  return s.substr(static_cast<std::size_t>(i), static_cast<std::size_t>(n));
}

// Index of the first occurrence of sub in s, -1 when there is none.
int Pos(u16string_view sub, u16string_view s) {
  const std::size_t p = s.find(sub);
  return p == u16string_view::npos ? -1 : static_cast<int>(p);
}

// The one character behind a two-letter keyword as a digit of the given base; 0 when it is
// missing or no such digit. ("lg" and "ly" take a hexadecimal digit, "cc" a decimal one.)
int DigitBehindKeyword(u16string_view t0, int base) {
  if (t0.size() < 3) return 0;
  const char16_t c = t0[2];
  int v = -1;
  if (c >= u'0' && c <= u'9') v = c - u'0';
  if (base == 16 && c >= u'A' && c <= u'F') v = c - u'A' + 10;
  if (base == 16 && c >= u'a' && c <= u'f') v = c - u'a' + 10;
  return v < 0 || v >= base ? 0 : v;
}

// The index of layer `lay` of group `lgrp` in LayStat/LayName, or -1 when either lies outside
// 0 .. 15 or the array is shorter (after DataFree).
int LayerIndex(int lgrp, int lay, std::size_t arraySize) {
  if (lgrp < 0 || lgrp > 15 || lay < 0 || lay > 15) return -1;
  const int idx = lgrp * 16 + lay;
  return static_cast<std::size_t>(idx) < arraySize ? idx : -1;
}

void StoreFourNumbers(TJGdata& g, const double (&v)[4]);

class TRecordReader {
 public:
  TRecordReader(TJGdata& jg, const TLineTokens& t) : jg_(jg), t_(t), n_(t.n), t0_(t.Token(0)) {}

  void Apply();

 private:
  u16string_view Tok(int i) const { return t_.Token(i); }
  double Num(int i) const { return StrToFloatZero(t_.Token(i)); }
  int Int(int i) const { return StrToIntZero(t_.Token(i)); }

  bool Settings();  // "hk" .. "hrgb", "hp", "hhp"
  bool Layers();    // "lgn", "lyn", "lg", "ly", "lc", "lt", "lw"
  bool CRecords();  // "cn$", "cn", "cc", "ci", the text records
  bool PRecords();  // "pn", "pl", "pt"
  bool SRecords();  // the solids
  void LayerName(bool group);
  void IndicatedPoint();
  void NextIPNo();
  void Text(int no);
  void FillText(TJwwEntText& tx, int no);
  void FourNumbers();
  void EntityStored();

  // The common steps of storing one entity (StoreEntity); never null.
  template <class T>
  T* NewEntity(int kind, std::vector<T>& a, int& n) {
    return &StoreEntity(jg_, kind, a, n);
  }

  TJGdata& jg_;
  const TLineTokens& t_;
  const int n_;
  const u16string_view t0_;
};

void TRecordReader::Apply() {
  if (n_ == 0 || t0_.empty()) return;  // an empty line, or blanks only

  // The "=" of "file=" ends the splitting of a line, so such a token 0 is the line's only token.
  if (n_ == 1 && t0_.find(u"file="sv) != u16string_view::npos) {
    jg_.ZumenFile = std::u16string(Mid(t0_, 5, INT_MAX));
    return;
  }

  bool done = false;
  switch (t0_[0]) {
    case u'h':
      done = Settings();
      break;
    case u'b':
      if (t0_ == u"bz"sv) {
        jg_.Zusun = true;
        done = true;
      }
      break;
    case u'l':
      done = Layers();
      break;
    case u'c':
      done = CRecords();
      break;
    case u'z':
      if (t0_.size() == 2 && t0_[1] >= u'1' && t0_[1] <= u'5') {
        jg_.w_Attr |= 1 << (t0_[1] - u'1');
        done = true;
      }
      break;
    case u'p':
      done = PRecords();
      break;
    case u'm':
      if (t0_ == u"msg"sv) {
        jg_.w_DimFl = true;
        jg_.w_CrvFl = false;
        done = true;
      }
      break;
    case u'#':
      if (t0_ == u"#"sv) {
        jg_.w_CrvFl = false;
        jg_.w_DimFl = false;
        done = true;
      }
      break;
    case u'B':
      if (t0_ == u"BL"sv && n_ >= 4) {
        if (TJwwEntBlk* b = NewEntity(kEntBlk, jg_.EntBlk, jg_.EntBlkN)) {
          b->px = Num(1);
          b->py = Num(2);
          b->nam = std::u16string(Tok(3));
        }
        EntityStored();
        done = true;
      }
      break;
    case u's':
      done = SRecords();
      break;
    default:
      break;
  }
  // Any line of four tokens that no record above took is a line (or a dimension's line).
  if (!done && n_ == 4) FourNumbers();
}

bool TRecordReader::Settings() {
  TJGdata& g = jg_;
  if (t0_ == u"hk"sv) {
    if (n_ < 2) return false;
    g.Jikukaku = Num(1);
  } else if (t0_ == u"hs"sv) {
    if (n_ < 17) return false;
    for (int k = 0; k < 16; ++k) g.LGrpScale[k] = Num(k + 1);
  } else if (t0_ == u"hzs"sv) {
    if (n_ < 3) return false;
    g.ZumenXsize = Num(1);
    g.ZumenYsize = Num(2);
  } else if (t0_ == u"hcw"sv || t0_ == u"hch"sv || t0_ == u"hcd"sv || t0_ == u"hcc"sv) {
    if (n_ < 11) return false;
    const char16_t which = t0_[2];
    for (int k = 1; k <= 10; ++k) {
      TJwwMojisyu& m = g.Mojisyu[k];
      if (which == u'w') m.mw = Num(k);
      if (which == u'h') m.mh = Num(k);
      if (which == u'd') m.md = Num(k);
      if (which == u'c') m.mc = Int(k);
    }
  } else if (t0_ == u"hn"sv) {
    if (n_ < 5) return false;
    g.AreaX1 = Num(1);
    g.AreaY1 = Num(2);
    g.AreaX2 = Num(3);
    g.AreaY2 = Num(4);
  } else if (t0_ == u"hrgb"sv) {
    if (n_ < 9) return false;
    // RGB has entries 1 to 356; values behind the 356th have no place and are ignored.
    const int last = n_ - 1 < 356 ? n_ - 1 : 356;
    for (int k = 1; k <= last; ++k) g.RGB[k] = Int(k);
  } else if (BeginsWith(t0_, u"hp"sv) && n_ >= 3) {
    IndicatedPoint();
  } else if (BeginsWith(t0_, u"hhp"sv)) {
    NextIPNo();
  } else {
    return false;
  }
  return true;
}

// "hp" + point number (+ a suffix telling how the point was picked) + x + y.
void TRecordReader::IndicatedPoint() {
  u16string_view num = Mid(t0_, 2, INT_MAX);
  int sta = 0;
  static constexpr u16string_view kSuffix[] = {u"-", u"ln", u"ci", u"ch"};
  for (int s = 0; s < 4; ++s) {
    const int p = Pos(kSuffix[s], t0_);
    if (p >= 0) {
      num = Mid(t0_, 2, p - 2);
      sta = s + 1;
    }
  }
  const int no = StrToIntZero(num);
  if (no < 1 || no > 99 || static_cast<std::size_t>(no) >= jg_.IPoints.size()) return;
  TJwwIndPoint& ip = jg_.IPoints[no];
  ip.flg = true;
  ip.x = Num(1);
  ip.y = Num(2);
  ip.sta = sta;
  if (jg_.IPointN < INT_MAX) ++jg_.IPointN;
}

// "hhp" + the number of the indicated point the next entity is tied to (+ a suffix).
void TRecordReader::NextIPNo() {
  u16string_view num = Mid(t0_, 3, INT_MAX);
  static constexpr u16string_view kSuffix[] = {u"ln", u"ci", u"ch"};
  for (const u16string_view s : kSuffix) {
    const int p = Pos(s, t0_);
    if (p >= 3) num = Mid(t0_, 3, p - 3);
  }
  jg_.w_IPNo = StrToIntZero(num);
}

bool TRecordReader::Layers() {
  TJGdata& g = jg_;
  if (BeginsWith(t0_, u"lgn"sv)) {
    LayerName(true);
  } else if (BeginsWith(t0_, u"lyn"sv)) {
    LayerName(false);
  } else if (BeginsWith(t0_, u"lg"sv)) {
    const int lg = DigitBehindKeyword(t0_, 16);
    if (g.w_FlgLGrp) {
      g.CurLGrp = lg;
      g.w_FlgLGrp = false;
    }
    g.w_LGrp = lg;
    if (n_ >= 2 && static_cast<std::size_t>(lg) < g.LGrpStat.size()) g.LGrpStat[lg] = Int(1);
    g.w_CrvFl = false;
  } else if (BeginsWith(t0_, u"ly"sv)) {
    const int ly = DigitBehindKeyword(t0_, 16);
    if (g.w_FlgLay) {
      g.CurLay = ly;
      g.w_FlgLay = false;
    }
    g.w_Lay = ly;
    const int idx = LayerIndex(g.w_LGrp, ly, g.LayStat.size());
    if (n_ >= 2 && idx >= 0) g.LayStat[idx] = Int(1);
    g.w_CrvFl = false;
  } else if (BeginsWith(t0_, u"lc"sv)) {
    const int c = StrToIntZero(t0_.substr(2));
    if (g.w_FlgCol) {
      g.CurCol = c;
      g.w_FlgCol = false;
    }
    g.w_Col = c;
    // Colour 10 is a colour of its own, given as a packed RGB value behind it.
    if (c == 10 && n_ >= 2) g.w_SlCol = Int(1);
    g.w_CrvFl = false;
  } else if (BeginsWith(t0_, u"lt"sv)) {
    const int t = StrToIntZero(t0_.substr(2));
    if (g.w_FlgLtp) {
      g.CurLtp = t;
      g.w_FlgLtp = false;
    }
    g.w_Ltp = t;
    g.w_CrvFl = false;
  } else if (BeginsWith(t0_, u"lw"sv)) {
    const int w = StrToIntZero(t0_.substr(2));
    if (g.w_FlgWid) {
      g.CurWid = w;
      g.w_FlgWid = false;
    }
    g.w_Wid = w;
    g.WidF = true;
    g.w_CrvFl = false;
  } else {
    return false;
  }
  return true;
}

// The name is the rest of token 0 and every further token, each behind one blank: a name
// written right behind the keyword and a double quote arrives whole in token 0 anyway.
void TRecordReader::LayerName(bool group) {
  std::u16string name(t0_.substr(3));
  for (int k = 1; k < n_; ++k) {
    name += u' ';
    name += Tok(k);
  }
  TJGdata& g = jg_;
  if (group) {
    if (g.w_LGrp >= 0 && g.w_LGrp <= 15 && static_cast<std::size_t>(g.w_LGrp) < g.LGrpName.size())
      g.LGrpName[g.w_LGrp] = std::move(name);
  } else {
    const int idx = LayerIndex(g.w_LGrp, g.w_Lay, g.LayName.size());
    if (idx >= 0) g.LayName[idx] = std::move(name);
  }
}

bool TRecordReader::CRecords() {
  TJGdata& g = jg_;
  if (BeginsWith(t0_, u"cn$"sv)) {
    const u16string_view f = t0_.substr(3);
    if (g.CurFont.empty()) g.CurFont = std::u16string(f);
    g.w_Font = std::u16string(f);
    g.w_CrvFl = false;
    return true;
  }
  if (BeginsWith(t0_, u"cn"sv)) {
    const int k = StrToIntZero(t0_.substr(2));
    // Kind 0 is the free size, whose width, height, spacing and colour follow.
    const bool freeSize = k == 0 && n_ >= 5;
    if (g.w_FlgMjs) {
      g.CurMjs = k;
      if (freeSize) {
        g.CurMjsW = Num(1);
        g.CurMjsH = Num(2);
        g.CurMjsD = Num(3);
        g.CurMjsC = Int(4);
      }
      g.w_FlgMjs = false;
    }
    g.w_Mjs = k;
    if (freeSize) {
      g.w_MjsW = Num(1);
      g.w_MjsH = Num(2);
      g.w_MjsD = Num(3);
      g.w_MjsC = Int(4);
    }
    g.w_CrvFl = false;
    return true;
  }
  if (BeginsWith(t0_, u"cc"sv)) {
    const int v = DigitBehindKeyword(t0_, 10);
    g.w_Mbs = v <= 8 ? v : 0;
    g.w_CrvFl = false;
    return true;
  }
  if (t0_ == u"ci"sv) {
    if (n_ == 4) {
      if (TJwwEntCircle* c = NewEntity(kEntCirc, g.EntCirc, g.EntCircN)) {
        c->cx = Num(1);
        c->cy = Num(2);
        c->cr = Num(3);
      }
    } else if (n_ >= 8) {
      if (TJwwEntArc* a = NewEntity(kEntArc, g.EntArc, g.EntArcN)) {
        a->cx = Num(1);
        a->cy = Num(2);
        a->cr = Num(3);
        a->sa = Num(4);
        a->ea = Num(5);
        a->he = Num(6);
        a->ka = Num(7);
      }
    } else {
      return false;
    }
    EntityStored();
    return true;
  }
  // The text records, numbered as the host numbers its text directions.
  static constexpr u16string_view kTextKeywords[] = {u"ch", u"cv", u"cs", u"cr", u"co",
                                                     u"cp", u"ct", u"ck", u"cz", u"c2"};
  if (n_ >= 6) {
    for (int no = 0; no < 10; ++no) {
      if (t0_ == kTextKeywords[no]) {
        Text(no);
        return true;
      }
    }
  }
  return false;
}

void TRecordReader::FillText(TJwwEntText& tx, int no) {
  const TJGdata& g = jg_;
  tx.no = no;
  SetTextAttr(g, tx);
  tx.x1 = Num(1);
  tx.y1 = Num(2);
  tx.x2 = Num(3);
  tx.y2 = Num(4);
  tx.st = std::u16string(Tok(5));
}

void TRecordReader::Text(int no) {
  TJGdata& g = jg_;
  if (g.w_DimFl && no == 2) {
    // "msg", a line of four numbers, then this "cs" record: one dimension.
    if (TJwwEntDim* d = NewEntity(kEntDim, g.EntDim, g.EntDimN)) {
      d->lin = g.EntSunLine;
      g.SetEntAttr(d->txt.att);
      FillText(d->txt, 2);
    }
  } else if (TJwwEntText* tx = NewEntity(kEntText, g.EntText, g.EntTextN)) {
    FillText(*tx, no);
  }
  EntityStored();
}

bool TRecordReader::PRecords() {
  TJGdata& g = jg_;
  if (BeginsWith(t0_, u"pn"sv)) {
    g.w_PtCol = StrToIntZero(t0_.substr(2));
    g.w_CrvFl = false;
    return true;
  }
  if (t0_ == u"pl"sv) {
    if (g.w_CrvNo < INT_MAX) ++g.w_CrvNo;
    g.w_CrvFl = true;
    g.w_DimFl = false;
    return true;
  }
  if (t0_ != u"pt"sv) return false;
  if (n_ == 3) {
    if (TJwwEntPnt* p = NewEntity(kEntPnt, g.EntPnt, g.EntPntN)) {
      p->px = Num(1);
      p->py = Num(2);
      p->att.Col = g.w_PtCol;
    }
  } else if (n_ >= 6) {
    if (TJwwEntMark* m = NewEntity(kEntMark, g.EntMark, g.EntMarkN)) {
      m->px = Num(1);
      m->py = Num(2);
      m->att.Col = g.w_PtCol;
      m->bai = Num(3);
      m->ang = Num(4);
      m->cod = Int(5);
    }
  } else {
    return false;
  }
  EntityStored();
  return true;
}

bool TRecordReader::SRecords() {
  TJGdata& g = jg_;
  if (t0_ == u"sl"sv) {
    if (n_ == 5) {
      StoreSolid(g, {2, {Num(1), Num(2), Num(3), Num(4)}});
    } else if (n_ == 7) {
      StoreSolid(g, ReadSolid3(Num(1), Num(2), Num(3), Num(4), Num(5), Num(6)));
    } else if (n_ >= 9) {
      StoreSolid(g, ReadSolid4(Num(1), Num(2), Num(3), Num(4), Num(5), Num(6), Num(7), Num(8)));
    } else {
      return false;
    }
    EntityStored();
    return true;
  }
  if (n_ < 9) return false;
  if (t0_ == u"sc"sv || t0_ == u"se"sv) {
    TJwwEntSldC* s = t0_ == u"sc"sv ? NewEntity(kEntSldC, g.EntSldC, g.EntSldCN)
                                    : NewEntity(kEntSldE, g.EntSldE, g.EntSldEN);
    if (s) {
      s->Color = g.w_SlCol;
      s->cx = Num(1);
      s->cy = Num(2);
      s->cr = Num(3);
      s->he = Num(4);
      s->ka = Num(5);
      s->sa = Num(6);
      s->da = Num(7);
      s->fl = Int(8);
    }
  } else if (t0_ == u"so"sv || t0_ == u"sg"sv) {
    TJwwEntSldD* s = t0_ == u"so"sv ? NewEntity(kEntSldO, g.EntSldO, g.EntSldON)
                                    : NewEntity(kEntSldG, g.EntSldG, g.EntSldGN);
    if (s) {
      s->Color = g.w_SlCol;
      s->cx = Num(1);
      s->cy = Num(2);
      s->cr = Num(3);
      s->he = Num(4);
      s->ka = Num(5);
      s->sa = Num(6);
      s->da = Num(7);
      s->ri = Num(8);
    }
  } else {
    return false;
  }
  EntityStored();
  return true;
}

// A line of four numbers: a line, or, while a dimension is open, the dimension's line. Unlike
// the other entities it leaves an open polyline or dimension open.
void StoreFourNumbers(TJGdata& g, const double (&v)[4]) {
  if (g.w_DimFl) {
    g.SetEntAttr(g.EntSunLine.att);
    g.EntSunLine.CrvNo = 0;
    g.EntSunLine.x1 = v[0];
    g.EntSunLine.y1 = v[1];
    g.EntSunLine.x2 = v[2];
    g.EntSunLine.y2 = v[3];
  } else {
    TJwwEntLine& l = StoreEntity(g, kEntLine, g.EntLine, g.EntLineN);
    l.CrvNo = g.w_CrvFl ? g.w_CrvNo : 0;
    l.x1 = v[0];
    l.y1 = v[1];
    l.x2 = v[2];
    l.y2 = v[3];
  }
  g.w_Attr = 0;
  g.w_IPNo = 0;
}

void TRecordReader::FourNumbers() {
  StoreFourNumbers(jg_, {Num(0), Num(1), Num(2), Num(3)});
}

// "z" bits and an "hhp" number belong to the one entity behind them; any entity other than a
// line of four numbers also ends an open polyline or dimension.
void TRecordReader::EntityStored() {
  jg_.w_Attr = 0;
  jg_.w_IPNo = 0;
  jg_.w_CrvFl = false;
  jg_.w_DimFl = false;
}

// Reading a big file, the entity arrays get room for the whole file once a part of it is read,
// by what that part held. Grown by doubling, each array would be copied over and over, and
// every copy leaves memory behind that was touched once and freed: on a 50 MB file a quarter of
// the peak memory and a tenth of the reading time. The room is only reserved, never cleared,
// so an estimate that is too high costs no memory that is used; and it is asked for in large
// pages, which a fresh page fault fills 2 MB at a time (a third of the reading time went to
// the kernel handing out 4 KB pages).
class TArrayPlan {
 public:
  TArrayPlan(TJGdata& jg, platform::Encoding enc, std::uint64_t fileBytes) : jg_(jg) {
    const bool utf16 = enc == platform::Encoding::Utf16LE || enc == platform::Encoding::Utf16BE;
    fileUnits_ = utf16 ? fileBytes / 2 : fileBytes;
    if (fileUnits_ < kSmallestFile) return;  // a small file grows its arrays quickly enough
    planAt_ = fileUnits_ / kSampleParts;
    int k = 0;
    ForEachArray([&](const auto& a, int n) { before_[k++] = Used(a, n); });
  }

  // Counts a line of `units` code units (and its line end); plans once enough of the file is
  // read.
  void LineRead(std::size_t units) {
    if (planAt_ == 0) return;
    readUnits_ += units + 2;
    if (readUnits_ < planAt_) return;
    planAt_ = 0;
    const double rest = static_cast<double>(fileUnits_ - std::min(readUnits_, fileUnits_)) /
                        static_cast<double>(readUnits_);
    int k = 0;
    try {
      ForEachArray([&](auto& a, int n) {
        const std::size_t used = Used(a, n), added = used - std::min(used, before_[k++]);
        if (added == 0) return;
        // A quarter more than the rest of the file is expected to add, in whole thousands as
        // the growth rule sizes the arrays.
        const double want = static_cast<double>(used) + 1.25 * rest * static_cast<double>(added);
        if (want >= static_cast<double>(a.max_size())) return;
        const std::size_t room = (static_cast<std::size_t>(want) + 999) / 1000 * 1000;
        if (room <= a.capacity()) return;
        a.reserve(room);
        platform::PreferLargePages(a.data(), a.capacity() * sizeof(a[0]));
        // The entries the rest of the file is expected to add, without the quarter more.
        const std::size_t expected = std::min(
            a.capacity(), used + static_cast<std::size_t>(rest * static_cast<double>(added)));
        ahead_.push_back(
            {reinterpret_cast<char*>(a.data() + used), (expected - used) * sizeof(a[0])});
      });
    } catch (...) {
      // No memory for the plan: the arrays grow as they would have.
    }
    Populate();
  }

  ~TArrayPlan() {
    if (populator_.joinable()) populator_.join();
  }
  TArrayPlan(const TArrayPlan&) = delete;
  TArrayPlan& operator=(const TArrayPlan&) = delete;

 private:
  static constexpr std::uint64_t kSmallestFile = 4u << 20;  // code units
  static constexpr std::uint64_t kSampleParts = 32;         // plan after the first 1/32

  // The entries of an array in use, as the growth rule counts them.
  template <class T>
  static std::size_t Used(const std::vector<T>& a, int n) {
    return n < 0 || static_cast<std::size_t>(n) > a.size() ? a.size() : static_cast<std::size_t>(n);
  }

  template <class F>
  void ForEachArray(F f) {
    TJGdata& g = jg_;
    f(g.EntNo, g.EntN);
    f(g.EntLine, g.EntLineN);
    f(g.EntCirc, g.EntCircN);
    f(g.EntArc, g.EntArcN);
    f(g.EntText, g.EntTextN);
    f(g.EntPnt, g.EntPntN);
    f(g.EntMark, g.EntMarkN);
    f(g.EntDim, g.EntDimN);
    f(g.EntBlk, g.EntBlkN);
    f(g.EntSld2, g.EntSld2N);
    f(g.EntSld3, g.EntSld3N);
    f(g.EntSld4, g.EntSld4N);
    f(g.EntSldC, g.EntSldCN);
    f(g.EntSldE, g.EntSldEN);
    f(g.EntSldO, g.EntSldON);
    f(g.EntSldG, g.EntSldGN);
  }

  // Fresh pages cost the thread that first writes them nearly as much as the rest of storing:
  // another thread has them handed out while the file is read. The arrays keep their blocks
  // for that while, as long as the estimate holds; should one outgrow it, the advice on its
  // old block does no harm.
  void Populate() {
    if (ahead_.empty()) return;
    try {
      populator_ = std::thread([this] {
        for (const TRange& r : ahead_) platform::PopulatePages(r.p, r.bytes);
      });
    } catch (const std::system_error&) {
      // No thread: the pages are filled as they are written.
    }
  }

  struct TRange {
    char* p;
    std::size_t bytes;
  };

  TJGdata& jg_;
  std::uint64_t fileUnits_ = 0, readUnits_ = 0;
  std::uint64_t planAt_ = 0;  // units read when the plan is made; 0: no plan (any more)
  std::array<std::size_t, 16> before_{};
  std::vector<TRange> ahead_;  // the parts of the arrays to have populated
  std::thread populator_;
};

// Moves p over the digits in front of it, gathering them into `digits` (which wraps beyond
// 19 digits), eight at a time while the line has eight more units.
[[gnu::always_inline]] inline void GatherDigits(const char16_t*& p, const char16_t* end,
                                                std::uint64_t& digits) {
  static constexpr std::uint64_t kScale[] = {1,      10,      100,      1000,     10000,
                                             100000, 1000000, 10000000, 100000000};
  while (end - p >= 8) {
    std::uint64_t eight;
    const int k = LeadingDigits8(p, eight);
    digits = digits * kScale[k] + eight;
    p += k;
    if (k < 8) return;
  }
  for (; p != end; ++p) {
    const unsigned d = static_cast<unsigned>(*p) - u'0';
    if (d > 9) break;
    digits = digits * 10 + d;
  }
}

// The most common line of a file, four plain numbers, read in one pass over its code units:
// the tokens are cut and their digits gathered as they are met, so that such a line is neither
// copied into tokens nor walked a second time. Only the plain shape is taken: four numbers of an
// optional sign and digits with at most one point, between runs of blanks and tabs, with
// nothing before or behind them, each of which StrToFloatZero reads on its exact short way (by
// the same steps, so to the same Double). Anything else is left to the general reading.
bool ReadFourNumbers(std::u16string_view line, double (&v)[4]) {
  // Powers of ten up to 1e19 (a number has at most 19 digits here) are exact Doubles.
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                      1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
  const char16_t* p = line.data();
  const char16_t* const end = p + line.size();
  for (int k = 0; k < 4; ++k) {
    if (k > 0) {
      if (p == end || (*p != u' ' && *p != u'\t')) return false;
      do ++p;
      while (p != end && (*p == u' ' || *p == u'\t'));
    }
    const bool negative = p != end && *p == u'-';
    p += p != end && (*p == u'-' || *p == u'+');
    std::uint64_t digits = 0;
    const char16_t* const first = p;
    GatherDigits(p, end, digits);
    std::ptrdiff_t count = p - first;  // digits in front of the point and behind it
    std::ptrdiff_t fraction = 0;
    if (p != end && *p == u'.') {
      const char16_t* const point = ++p;
      GatherDigits(p, end, digits);
      fraction = p - point;
      count += fraction;
    }
    if (count == 0 || count > 19 || digits > (std::uint64_t{1} << 53)) return false;
    const double m = static_cast<double>(digits);
    const double value = m / kPow10[fraction];
    v[k] = negative ? -value : value;
  }
  return p == end;
}

// One line into the store: the general way, through its tokens, unless it is a plain line of
// four numbers.
void ReadLine(TJGdata& jg, std::u16string_view line, TLineTokens& t) {
  double v[4];
  if (ReadFourNumbers(line, v)) {
    StoreFourNumbers(jg, v);
    return;
  }
  SplitLineTokens(line, t);
  TRecordReader(jg, t).Apply();
}

// Lines on their way from the reading thread to the storing one: every line as it is, and the
// numbers of each line of four numbers once they are taken.
struct TCutLine {
  std::size_t units;  // the line's length
  bool fourNumbers;
};

struct TCutLines {
  std::vector<TCutLine> lines;
  std::vector<double> numbers;  // four for each line of four numbers
  std::u16string chars;         // the lines, back to back
  void Clear() {
    lines.clear();
    numbers.clear();
    chars.clear();
  }
  bool Full() const { return lines.size() >= 8192 || chars.size() >= (1u << 18); }
};

// Takes the numbers of the lines of four numbers in a batch.
void TakeFourNumbers(TCutLines& b) {
  const char16_t* chars = b.chars.data();
  for (TCutLine& line : b.lines) {
    double v[4];
    line.fourNumbers = ReadFourNumbers({chars, line.units}, v);
    if (line.fourNumbers) b.numbers.insert(b.numbers.end(), v, v + 4);
    chars += line.units;
  }
}

// Reading a big file on more than one processor, in three stages of a thread each: the calling
// thread reads and decodes the lines, the second takes the numbers of the lines of four numbers,
// the third splits the other lines and stores them all, in the order of the file, exactly as
// ReadLine would one by one. The stages take about a quarter, a third and the rest of the work;
// on two processors the three threads share them.
class TReadAhead {
 public:
  TReadAhead(TJGdata& jg, TArrayPlan* plan) : jg_(jg), plan_(plan) {
    storer_ = std::thread([this] { StoreAll(); });
    try {
      numberer_ = std::thread([this] { NumberAll(); });
    } catch (...) {
      queue_.Stop();
      storer_.join();
      throw;
    }
  }
  ~TReadAhead() {
    queue_.Stop();
    if (numberer_.joinable()) numberer_.join();
    if (storer_.joinable()) storer_.join();
  }
  TReadAhead(const TReadAhead&) = delete;
  TReadAhead& operator=(const TReadAhead&) = delete;

  // Adds one line to the batch being filled. Throws once another thread has stopped.
  void Cut(std::u16string_view line) {
    if (cur_ == nullptr) {
      cur_ = queue_.Take(kRead);
      if (cur_ == nullptr) throw TStopped{};
      cur_->Clear();
    }
    // The line's entry last: should memory run out on the way, the batch holds whole lines.
    cur_->chars.append(line);
    cur_->lines.push_back({line.size(), false});
    if (cur_->Full()) Hand();
  }

  // Hands over the last lines and waits until all are stored: `loaded` as the reading went, or
  // false when numbering or storing failed.
  bool Finish(bool loaded) {
    if (cur_ != nullptr) Hand();
    queue_.Finish(kRead);
    numberer_.join();
    storer_.join();
    return loaded && !failed_;
  }

 private:
  struct TStopped {};
  enum { kRead, kNumber, kStore };

  void Hand() {
    queue_.Pass(kRead, cur_);
    cur_ = nullptr;
  }

  void NumberAll() {
    try {
      while (TCutLines* b = queue_.Take(kNumber)) {
        TakeFourNumbers(*b);
        queue_.Pass(kNumber, b);
      }
      queue_.Finish(kNumber);
    } catch (...) {
      failed_ = true;
      queue_.Stop();
    }
  }

  void StoreAll() {
    try {
      TLineTokens t;
      while (TCutLines* b = queue_.Take(kStore)) {
        const double* v = b->numbers.data();
        const char16_t* chars = b->chars.data();
        for (const TCutLine& line : b->lines) {
          if (line.fourNumbers) {
            StoreFourNumbers(jg_, {v[0], v[1], v[2], v[3]});
            v += 4;
          } else {
            SplitLineTokens({chars, line.units}, t);
            TRecordReader(jg_, t).Apply();
          }
          chars += line.units;
          if (plan_ != nullptr) plan_->LineRead(line.units);
        }
        queue_.Pass(kStore, b);
      }
    } catch (...) {
      // Out of memory storing: the reading stops here, as it would on one thread.
      failed_ = true;
      queue_.Stop();
    }
  }

  TJGdata& jg_;
  TArrayPlan* const plan_;
  TBatchQueue<TCutLines> queue_{4, 3};
  TCutLines* cur_ = nullptr;
  std::atomic<bool> failed_{false};
  std::thread storer_, numberer_;
};

// Files from this size on are read on three threads, where there is more than one processor.
constexpr std::uint64_t kReadAheadBytes = 4u << 20;

bool TwoProcessors() {
  static const bool two = std::thread::hardware_concurrency() > 1;
  return two;
}

}  // namespace

void TJGdata::ParseTempLine(std::u16string_view line) {
  try {
    TLineTokens t;
    ReadLine(*this, line, t);
  } catch (...) {
    // Only running out of memory gets here; the line is then left unread.
  }
}

// True when the file was found and loaded; false when it is missing or cannot be read.
bool TJGdata::OpenTempFile(const std::u16string& fn) {
  MojiCode = false;
  if (!FileFound(fn)) return false;
  try {
    // Each line as ParseTempLine reads it, but with one token buffer for the whole file, so that
    // reading allocates only for a line longer than all lines before it.
    TLineTokens t;
    platform::Encoding enc = platform::Encoding::Ansi;
    std::optional<TArrayPlan> plan;
    std::optional<TReadAhead> ahead;
    auto onSize = [&](std::uint64_t bytes) {
      plan.emplace(*this, enc, bytes);
      if (bytes >= kReadAheadBytes && TwoProcessors()) {
        try {
          ahead.emplace(*this, &*plan);
        } catch (const std::system_error&) {
          // No other thread to be had: read on this one.
        }
      }
    };
    auto onLine = [&](std::u16string_view line) {
      if (ahead) {
        ahead->Cut(line);
        return;
      }
      ReadLine(*this, line, t);
      if (plan) plan->LineRead(line.size());
    };
    bool loaded = platform::LoadTextFile(fn, enc, platform::LineSink(onLine, onSize));
    if (ahead) loaded = ahead->Finish(loaded);
    if (!loaded) return false;
    MojiCode = enc == platform::Encoding::Utf8;
    return true;
  } catch (...) {
    // Out of memory part-way: keep what was read, report the file as not loaded.
    return false;
  }
}
