// jgtool dump: the whole TJGdata as one JSON object, every field by name in declared order.
//
// Growable arrays list only the entries in use (never more than the vector holds, whatever the
// count says) and come with "X_Length", the vector's size, so that a count that does not fit its
// array shows. Doubles are written in the shortest form that reads back to the same value;
// infinities and NaN, which JSON has no numbers for, as the strings "Infinity", "-Infinity" and
// "NaN". Texts are UTF-8; an unpaired surrogate is written as a \uXXXX escape so it is not lost.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "JgTool.h"
#include "RecordFields.h"

namespace {

class TJsonOut {
 public:
  std::string s;

  void Int(long long v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    s.append(buf, r.ptr);
  }
  void Bool(bool v) { s += v ? "true" : "false"; }
  void Double(double v) {
    if (std::isnan(v)) {
      s += "\"NaN\"";
    } else if (std::isinf(v)) {
      s += v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    } else {
      char buf[64];
      const auto r = std::to_chars(buf, buf + sizeof buf, v);
      s.append(buf, r.ptr);
    }
  }
  void Text(std::u16string_view t);

  // Members of an object: Key writes the separator and the name.
  void Open(char c) {
    s += c;
    first_ = true;
  }
  void Close(char c) {
    LineBreak();
    s += c;
    first_ = false;
  }
  void Key(const char* name) {
    Sep();
    s += '"';
    s += name;
    s += "\":";
  }
  // The separator before a member or a list element.
  void Sep() {
    if (!first_) s += ',';
    first_ = false;
    LineBreak();
  }
  // Asks for a line break before the next member, element or closing bracket: top-level members
  // and records stand one a line, to keep big dumps readable.
  void Newline() { newline_ = true; }

 private:
  void LineBreak() {
    if (newline_) s += '\n';
    newline_ = false;
  }

  bool first_ = true;
  bool newline_ = false;
};

void TJsonOut::Text(std::u16string_view t) {
  static const char kHex[] = "0123456789abcdef";
  auto escape = [&](unsigned u) {
    s += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) s += kHex[(u >> shift) & 15];
  };
  s += '"';
  for (std::size_t i = 0; i < t.size(); ++i) {
    const unsigned c = t[i];
    if (c == '"' || c == '\\') {
      s += '\\';
      s += static_cast<char>(c);
    } else if (c < 0x20) {
      escape(c);
    } else if (c < 0x80) {
      s += static_cast<char>(c);
    } else if (c < 0x800) {
      s += static_cast<char>(0xC0 | (c >> 6));
      s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < t.size() && t[i + 1] >= 0xDC00 &&
               t[i + 1] <= 0xDFFF) {
      const unsigned cp = 0x10000 + ((c - 0xD800) << 10) + (t[i + 1] - 0xDC00);
      ++i;
      s += static_cast<char>(0xF0 | (cp >> 18));
      s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      escape(c);  // unpaired
    } else {
      s += static_cast<char>(0xE0 | (c >> 12));
      s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  s += '"';
}

// ---- the writers of values and records ----

void Put(TJsonOut& j, int v) {
  j.Int(v);
}
void Put(TJsonOut& j, bool v) {
  j.Bool(v);
}
void Put(TJsonOut& j, double v) {
  j.Double(v);
}
void Put(TJsonOut& j, const std::u16string& v) {
  j.Text(v);
}

// Records hold records (att, lin, txt).
template <FieldRecord R>
void Put(TJsonOut& j, const R& r);

template <class T>
void Field(TJsonOut& j, const char* name, const T& v) {
  j.Key(name);
  Put(j, v);
}

// A record: an object of its fields by name, in declared order (RecordFields.h).
template <FieldRecord R>
void Put(TJsonOut& j, const R& r) {
  j.Open('{');
  ForEachField(r, [&](const char* name, const auto& v, TFrom) { Field(j, name, v); });
  j.Close('}');
}

// Elements [from, to) of an array; records one a line.
template <class T>
void List(TJsonOut& j, const T* a, std::size_t from, std::size_t to, bool onePerLine) {
  j.Open('[');
  for (std::size_t i = from; i < to; ++i) {
    if (onePerLine) j.Newline();
    j.Sep();
    Put(j, a[i]);
  }
  if (onePerLine && to > from) j.Newline();
  j.Close(']');
}

// A growable array: its first `count` entries (never beyond its size), then X_Length.
template <class T>
void Growable(TJsonOut& j, const std::string& name, const std::vector<T>& a, long long count,
              bool onePerLine) {
  const std::size_t used = count <= 0 ? 0 : std::min(static_cast<std::size_t>(count), a.size());
  j.Key(name.c_str());
  List(j, a.data(), 0, used, onePerLine);
  j.Newline();
  j.Key((name + "_Length").c_str());
  j.Int(static_cast<long long>(a.size()));
}

// A growable array that always has its fixed length: listed whole.
template <class T>
void WholeGrowable(TJsonOut& j, const std::string& name, const std::vector<T>& a, bool onePerLine) {
  Growable(j, name, a, static_cast<long long>(a.size()), onePerLine);
}

}  // namespace

std::string DumpJson(TJGdata& g) {
  TJsonOut j;
  j.Open('{');
  // Top-level members one a line.
  auto f = [&](const char* name, const auto& v) {
    Field(j, name, v);
    j.Newline();
  };
  j.Newline();
  f("w_FlgLGrp", g.w_FlgLGrp);
  f("w_FlgLay", g.w_FlgLay);
  f("w_FlgCol", g.w_FlgCol);
  f("w_FlgLtp", g.w_FlgLtp);
  f("w_FlgWid", g.w_FlgWid);
  f("w_FlgMjs", g.w_FlgMjs);
  f("w_FlgMbs", g.w_FlgMbs);
  f("w_FlgFont", g.w_FlgFont);
  f("w_FlgPCol", g.w_FlgPCol);
  f("w_FlgSCol", g.w_FlgSCol);
  f("w_IPNo", g.w_IPNo);
  f("w_LGrp", g.w_LGrp);
  f("w_Lay", g.w_Lay);
  f("w_Col", g.w_Col);
  f("w_Ltp", g.w_Ltp);
  f("w_Wid", g.w_Wid);
  f("w_Mjs", g.w_Mjs);
  f("w_MjsW", g.w_MjsW);
  f("w_MjsH", g.w_MjsH);
  f("w_MjsD", g.w_MjsD);
  f("w_MjsC", g.w_MjsC);
  f("w_Mbs", g.w_Mbs);
  f("w_Font", g.w_Font);
  f("w_Attr", g.w_Attr);
  f("w_CrvNo", g.w_CrvNo);
  f("w_CrvFl", g.w_CrvFl);
  f("w_DimFl", g.w_DimFl);
  f("w_PtCol", g.w_PtCol);
  f("w_SlCol", g.w_SlCol);

  f("MojiCode", g.MojiCode);
  f("Jikukaku", g.Jikukaku);
  f("ZumenFile", g.ZumenFile);
  j.Key("LGrpScale");
  List(j, g.LGrpScale.data(), 0, g.LGrpScale.size(), false);
  j.Newline();
  f("ZumenXsize", g.ZumenXsize);
  f("ZumenYsize", g.ZumenYsize);
  j.Key("Mojisyu");  // entries 1 to 10
  List(j, g.Mojisyu.data(), 1, g.Mojisyu.size(), false);
  j.Newline();
  j.Key("RGB");  // entries 1 to 356
  List(j, g.RGB.data(), 1, g.RGB.size(), false);
  j.Newline();
  f("Zusun", g.Zusun);
  f("AreaX1", g.AreaX1);
  f("AreaY1", g.AreaY1);
  f("AreaX2", g.AreaX2);
  f("AreaY2", g.AreaY2);
  f("CurLGrp", g.CurLGrp);
  f("CurLay", g.CurLay);
  f("CurCol", g.CurCol);
  f("CurLtp", g.CurLtp);
  f("CurWid", g.CurWid);
  f("CurMjs", g.CurMjs);
  f("CurMjsW", g.CurMjsW);
  f("CurMjsH", g.CurMjsH);
  f("CurMjsD", g.CurMjsD);
  f("CurMjsC", g.CurMjsC);
  f("CurFont", g.CurFont);
  WholeGrowable(j, "IPoints", g.IPoints, false);
  j.Newline();
  f("IPointN", g.IPointN);
  f("WidF", g.WidF);
  WholeGrowable(j, "LGrpStat", g.LGrpStat, false);
  j.Newline();
  WholeGrowable(j, "LGrpName", g.LGrpName, false);
  j.Newline();
  WholeGrowable(j, "LayStat", g.LayStat, false);
  j.Newline();
  WholeGrowable(j, "LayName", g.LayName, false);
  j.Newline();

  f("EntN", g.EntN);
  Growable(j, "EntNo", g.EntNo, g.EntN, false);
  j.Newline();
  ForEachEntityArray(g, [&](int kind, const char* name, const auto& a, int n) {
    f((std::string(name) + "N").c_str(), n);
    Growable(j, name, a, n, true);
    j.Newline();
    // Declared right behind the lines: the dimension line in waiting.
    if (kind == kEntLine) f("EntSunLine", g.EntSunLine);
  });
  f("t_MemN", g.t_MemN);
  Growable(j, "t_Mem", g.t_Mem, g.t_MemN, true);
  j.Newline();
  f("t_PLineN", g.t_PLineN);
  Growable(j, "t_PLine", g.t_PLine, g.t_PLineN, true);
  j.Newline();
  f("aCol", g.aCol);
  f("aSCol", g.aSCol);
  j.Close('}');
  j.s += '\n';
  return std::move(j.s);
}
