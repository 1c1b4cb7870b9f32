// TJGdata: the records of the host's exchange file JWC_TEMP.TXT, one a line, into the store.
// (How the whole file is read, fast, is FileReading.cpp's business; it hands every line here.)
//
// Each line is split into tokens and token 0 is matched against the records in a fixed order:
// the first record whose keyword and token count both fit is applied. The order matters where
// a keyword test and a count test both have to hold ("hs 1 2 3" is not a scale record, so it is
// read as a line of four numbers), so the rules below keep it, grouped by the first character
// of their keyword only to avoid comparing every line with every keyword.
//
// Every array index taken from the file or from the attribute state is checked before use: the
// attribute state can be set to anything by the building calls, and DataFree empties the arrays.
#include <climits>
#include <string>
#include <string_view>
#include <type_traits>

#include "FileHelpers.h"
#include "FileReading.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "Platform.h"
#include "RecordFields.h"
#include "RecordRules.h"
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

  // The values of the record's own line, from token 1 on, into the fields that come from it
  // (RecordFields.h), in their order.
  template <class R>
  void LineFields(R& r) {
    int k = 1;
    ForEachField(r, [&](const char*, auto& v, TFrom from) {
      using V = std::remove_cvref_t<decltype(v)>;
      if (from != TFrom::kLine) return;
      if constexpr (std::is_same_v<V, double>)
        v = Num(k++);
      else if constexpr (std::is_same_v<V, int>)
        v = Int(k++);
      else if constexpr (std::is_same_v<V, std::u16string>)
        v = std::u16string(Tok(k++));
    });
  }

  // The common steps of storing one entity (StoreEntity).
  template <class T>
  T& NewEntity(int kind, std::vector<T>& a, int& n) {
    return StoreEntity(jg_, kind, a, n);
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
        LineFields(NewEntity(kEntBlk, jg_.EntBlk, jg_.EntBlkN));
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
  LineFields(ip);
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
      LineFields(NewEntity(kEntCirc, g.EntCirc, g.EntCircN));
    } else if (n_ >= 8) {
      LineFields(NewEntity(kEntArc, g.EntArc, g.EntArcN));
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
  LineFields(tx);
}

void TRecordReader::Text(int no) {
  TJGdata& g = jg_;
  if (g.w_DimFl && no == 2) {
    // "msg", a line of four numbers, then this "cs" record: one dimension.
    TJwwEntDim& d = NewEntity(kEntDim, g.EntDim, g.EntDimN);
    d.lin = g.EntSunLine;
    g.SetEntAttr(d.txt.att);
    FillText(d.txt, 2);
  } else {
    FillText(NewEntity(kEntText, g.EntText, g.EntTextN), no);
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
    TJwwEntPnt& p = NewEntity(kEntPnt, g.EntPnt, g.EntPntN);
    LineFields(p);
    p.att.Col = g.w_PtCol;
  } else if (n_ >= 6) {
    TJwwEntMark& m = NewEntity(kEntMark, g.EntMark, g.EntMarkN);
    LineFields(m);
    m.att.Col = g.w_PtCol;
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
    TJwwEntSldC& s = t0_ == u"sc"sv ? NewEntity(kEntSldC, g.EntSldC, g.EntSldCN)
                                    : NewEntity(kEntSldE, g.EntSldE, g.EntSldEN);
    s.Color = g.w_SlCol;
    LineFields(s);
  } else if (t0_ == u"so"sv || t0_ == u"sg"sv) {
    TJwwEntSldD& s = t0_ == u"so"sv ? NewEntity(kEntSldO, g.EntSldO, g.EntSldON)
                                    : NewEntity(kEntSldG, g.EntSldG, g.EntSldGN);
    s.Color = g.w_SlCol;
    LineFields(s);
  } else {
    return false;
  }
  EntityStored();
  return true;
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

}  // namespace

void ReadRecord(TJGdata& jg, std::u16string_view line, TLineTokens& t) {
  SplitLineTokens(line, t);
  TRecordReader(jg, t).Apply();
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

void TJGdata::ParseTempLine(std::u16string_view line) {
  try {
    TLineTokens t;
    ReadRecord(*this, line, t);
  } catch (...) {
    // Only running out of memory gets here; the line is then left unread.
  }
}

// True when the file was found and loaded; false when it is missing or cannot be read.
bool TJGdata::OpenTempFile(const std::u16string& fn) {
  MojiCode = false;
  if (!FileFound(fn)) return false;
  platform::Encoding enc = platform::Encoding::Ansi;
  if (!ReadExchangeFile(*this, fn, enc)) return false;
  MojiCode = enc == platform::Encoding::Utf8;
  return true;
}
