// jgtool run: one library call per script line on one TJGdata.
//
// A line is the call's name and its arguments, separated by blanks. Every callable name is one
// entry of the table below with the types of its arguments; the same name may appear more than
// once with other argument types (the three S_Attr). Arguments are read strictly: a line that
// does not fit stops the script with "line N: why".
#include <charconv>
#include <cstdlib>
#include <exception>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "JgTool.h"
#include "JwwGaibu.h"
#include "Platform.h"
#include "Utf.h"

namespace {

// ---- reading one line into tokens ----

struct Token {
  std::string text;     // as written (for messages and unquoted values)
  bool quoted = false;  // a text in double quotes
  std::u16string str;   // the decoded text of a quoted token
};

// Only the space and the tab separate tokens; any other byte, a control character included, is
// part of a word.
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads the quoted text that starts at line[pos] (the opening quote); leaves pos behind the
// closing quote.
bool ReadQuoted(std::string_view line, std::size_t& pos, Token& t, std::string& why) {
  // Kept so that the token's text can later be cut out exactly as written, with its quotes and
  // escapes, for use in messages.
  const std::size_t start = pos;
  ++pos;
  std::string pending;  // UTF-8 bytes not yet decoded
  // Plain bytes are collected and decoded in one go because a character may take several UTF-8
  // bytes; decoding them one by one would break it up.
  auto flush = [&] {
    t.str += Utf8ToUtf16(pending);
    pending.clear();
  };
  while (true) {
    // Running off the line means that the closing quote is absent; a quoted text cannot continue
    // on the next script line.
    if (pos >= line.size()) {
      why = "unterminated string";
      return false;
    }
    const char c = line[pos];
    if (c == '"') {
      ++pos;
      break;
    }
    if (c != '\\') {
      pending += c;
      ++pos;
      continue;
    }
    // A backslash as the last character has nothing to escape, and without this test line[pos + 1]
    // would read past the end.
    if (pos + 1 >= line.size()) {
      why = "unterminated string";
      return false;
    }
    const char e = line[pos + 1];
    // Both the backslash and the escape letter are consumed here, so in the 'u' case pos already
    // stands on the first hexadecimal digit.
    pos += 2;
    char16_t unit = 0;
    switch (e) {
      case '"':
        unit = u'"';
        break;
      case '\\':
        unit = u'\\';
        break;
      case 'n':
        unit = u'\n';
        break;
      case 'r':
        unit = u'\r';
        break;
      case 't':
        unit = u'\t';
        break;
      case 'u': {
        int v = 0;
        for (int k = 0; k < 4; ++k) {
          const int d = pos + k < line.size() ? HexDigit(line[pos + k]) : -1;
          if (d < 0) {
            why = "bad escape \\u: four hexadecimal digits expected";
            return false;
          }
          v = v * 16 + d;
        }
        pos += 4;
        // One escape gives one UTF-16 code unit, not one character. A character beyond U+FFFF
        // needs two escapes, its high and its low surrogate, and a lone surrogate is taken as it
        // is.
        unit = static_cast<char16_t>(v);
        break;
      }
      default:
        why = std::string("bad escape \\") + e;
        return false;
    }
    // The text before the escape must be appended first, or the escaped unit would land ahead of
    // it.
    flush();
    t.str += unit;
  }
  flush();
  // A closing quote must end the token: "a"b and "a""b" are errors instead of being split into two
  // arguments.
  if (pos < line.size() && !IsBlank(line[pos])) {
    why = "text after a closing quote";
    return false;
  }
  t.quoted = true;
  t.text = std::string(line.substr(start, pos - start));
  return true;
}

// Appends the line's tokens in order. A quote opens a quoted token only at the token's start; in
// a"b c" it is an ordinary character, giving the two words a"b and c". A blank line succeeds with
// no tokens, so a caller that needs a name must rule that out beforehand.
bool SplitLine(std::string_view line, std::vector<Token>& tokens, std::string& why) {
  std::size_t pos = 0;
  while (true) {
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    if (pos >= line.size()) return true;
    Token t;
    if (line[pos] == '"') {
      if (!ReadQuoted(line, pos, t, why)) return false;
    } else {
      const std::size_t start = pos;
      while (pos < line.size() && !IsBlank(line[pos])) ++pos;
      t.text = std::string(line.substr(start, pos - start));
    }
    tokens.push_back(std::move(t));
  }
}

// ---- argument values ----

using Value = std::variant<int, double, bool, std::u16string>;

// Accepts an optional sign followed by decimal digits, within the 32-bit range, and leaves v alone
// on failure. So +7 and 007 both give 7, while 1.0, 0x10 and a lone sign are refused.
bool ParseInt(std::string_view s, int& v) {
  std::size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
  if (i >= s.size()) return false;
  // Checking the digits first keeps from_chars from accepting a second sign of its own, as in --5.
  for (std::size_t k = i; k < s.size(); ++k)
    if (s[k] < '0' || s[k] > '9') return false;
  // The magnitude is read into a wider type and negated afterwards, because 2147483648 does not
  // fit an int although -2147483648 does. Digits too many even for long long come back as an error
  // in ec.
  long long x = 0;
  const auto [p, ec] = std::from_chars(s.data() + i, s.data() + s.size(), x);
  if (ec != std::errc() || p != s.data() + s.size()) return false;
  if (neg) x = -x;
  if (x < -2147483648LL || x > 2147483647LL) return false;
  v = static_cast<int>(x);
  return true;
}

// Decimal number text only: sign, digits with an optional point, optional exponent.
bool IsDecimalText(std::string_view s) {
  // The digits before and after the point are counted together, so 5. and .5 both pass while a
  // lone point does not. An exponent needs a digit of its own: 1e and 1e+ are refused.
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    std::size_t expDigits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  // Anything left over, such as a unit or a second point, makes the whole text invalid.
  return i == s.size();
}

// The nearest Double to the decimal value (beyond the range: infinity, or zero below it).
bool ParseDouble(std::string_view s, double& v) {
  // This check comes first because from_chars also reads inf and nan, which a script may not use.
  // It also guarantees at least one character, so text[0] below exists.
  if (!IsDecimalText(s)) return false;
  std::string text(s);
  const bool neg = text[0] == '-';
  // from_chars takes no leading plus, so the sign is removed here and applied at the end; -0
  // thereby still becomes negative zero.
  if (text[0] == '+' || text[0] == '-') text.erase(0, 1);
  double x = 0;
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), x);
  // In this case from_chars leaves x unchanged and does not tell too large from too small. strtod
  // does: 1e400 gives infinity and 1e-400 gives zero.
  if (ec == std::errc::result_out_of_range) {
    x = std::strtod(text.c_str(), nullptr);  // HUGE_VAL or the rounded tiny value
  } else if (ec != std::errc() || p != text.data() + text.size()) {
    return false;
  }
  v = neg ? -x : x;
  return true;
}

// The wording completes both "... is not ..." in error messages and the argument lists made by
// Describe. The default covers the signature letters w and *.
const char* TypeName(char type) {
  switch (type) {
    case 'i':
      return "an integer";
    case 'd':
      return "a number";
    case 'b':
      return "true or false";
    case 's':
      return "a quoted text";
    default:
      return "a word";
  }
}

// Converts one token to the type named by `type` (i, d, b, s).
bool ToValue(const Token& t, char type, Value& v) {
  // Quoting decides the type strictly: a text argument must be quoted even when it is one word,
  // and a quoted "5" is not accepted as a number.
  if (type == 's') {
    if (!t.quoted) return false;
    v = t.str;
    return true;
  }
  if (t.quoted) return false;
  switch (type) {
    case 'i': {
      int x = 0;
      if (!ParseInt(t.text, x)) return false;
      v = x;
      return true;
    }
    // A whole number such as 3 fits here too and is stored as a double, so d(k) can fetch it. The
    // reverse does not hold: 3.0 is no integer.
    case 'd': {
      double x = 0;
      if (!ParseDouble(t.text, x)) return false;
      v = x;
      return true;
    }
    case 'b':
      if (t.text == "true")
        v = true;
      else if (t.text == "false")
        v = false;
      else
        return false;
      return true;
    // The letters w and * have no conversion; Bind passes those tokens on before it gets here.
    default:
      return false;
  }
}

// ---- one call ----

struct Call {
  // RunScript makes one Call and uses it for every line, so jg carries its state from line to
  // line, while Bind refills args and words each time.
  TJGdata& jg;
  std::ostream& out;
  std::vector<Value> args;   // the converted arguments, for 'i', 'd', 'b', 's'
  std::vector<Token> words;  // the tokens of 'w' and '*' arguments, unconverted
  std::string why;           // set by a handler that cannot run the line

  // The index k counts the converted arguments only, from 0; words has its own numbering. The
  // getter must agree with the letter in the signature, as std::get throws on another type, and k
  // itself is not checked.
  int i(std::size_t k) const { return std::get<int>(args[k]); }
  double d(std::size_t k) const { return std::get<double>(args[k]); }
  bool b(std::size_t k) const { return std::get<bool>(args[k]); }
  const std::u16string& s(std::size_t k) const { return std::get<std::u16string>(args[k]); }
};

// Argument types: i integer, d Double, b Boolean, s quoted text; w a bare word and * any one
// token, both handed over unconverted.
struct Op {
  // Name as typed in the script, matched with upper and lower case distinguished.
  const char* name;
  const char* sig;
  void (*run)(Call&);
};

// ---- Set: every scalar field by name ----

using FieldPtr =
    std::variant<int TJGdata::*, double TJGdata::*, bool TJGdata::*, std::u16string TJGdata::*>;

// The variant's alternative records the field's type, so a table entry needs no separate type
// letter.
struct Field {
  const char* name;
  FieldPtr ptr;
};

// The name and the member pointer come from the same word, so the two cannot drift apart. A member
// of a type that FieldPtr does not list fails to compile.
#define JG_FIELD(f) \
  Field {           \
#f, &TJGdata::f \
  }

// Names that Set accepts. A new scalar member of TJGdata can be set from a script only once it is
// added here.
const Field kFields[] = {
    JG_FIELD(w_FlgLGrp),  JG_FIELD(w_FlgLay),   JG_FIELD(w_FlgCol), JG_FIELD(w_FlgLtp),
    JG_FIELD(w_FlgWid),   JG_FIELD(w_FlgMjs),   JG_FIELD(w_FlgMbs), JG_FIELD(w_FlgFont),
    JG_FIELD(w_FlgPCol),  JG_FIELD(w_FlgSCol),  JG_FIELD(w_IPNo),   JG_FIELD(w_LGrp),
    JG_FIELD(w_Lay),      JG_FIELD(w_Col),      JG_FIELD(w_Ltp),    JG_FIELD(w_Wid),
    JG_FIELD(w_Mjs),      JG_FIELD(w_MjsW),     JG_FIELD(w_MjsH),   JG_FIELD(w_MjsD),
    JG_FIELD(w_MjsC),     JG_FIELD(w_Mbs),      JG_FIELD(w_Font),   JG_FIELD(w_Attr),
    JG_FIELD(w_CrvNo),    JG_FIELD(w_CrvFl),    JG_FIELD(w_DimFl),  JG_FIELD(w_PtCol),
    JG_FIELD(w_SlCol),    JG_FIELD(MojiCode),   JG_FIELD(Jikukaku), JG_FIELD(ZumenFile),
    JG_FIELD(ZumenXsize), JG_FIELD(ZumenYsize), JG_FIELD(Zusun),    JG_FIELD(AreaX1),
    JG_FIELD(AreaY1),     JG_FIELD(AreaX2),     JG_FIELD(AreaY2),   JG_FIELD(CurLGrp),
    JG_FIELD(CurLay),     JG_FIELD(CurCol),     JG_FIELD(CurLtp),   JG_FIELD(CurWid),
    JG_FIELD(CurMjs),     JG_FIELD(CurMjsW),    JG_FIELD(CurMjsH),  JG_FIELD(CurMjsD),
    JG_FIELD(CurMjsC),    JG_FIELD(CurFont),    JG_FIELD(IPointN),  JG_FIELD(WidF),
    JG_FIELD(EntN),       JG_FIELD(t_MemN),     JG_FIELD(t_PLineN), JG_FIELD(aCol),
    JG_FIELD(aSCol),
};  // and the entity arrays' counts, through ForEachEntityArray

#undef JG_FIELD

// The scalar field of that name: one of kFields or an entity array's count; the first
// alternative when there is none.
using FieldRef = std::variant<std::monostate, int*, double*, bool*, std::u16string*>;

// The result points into jg, so writing through it changes the object directly. The table is
// searched first; after that, an array's name with N appended selects that array's count.
FieldRef FindField(TJGdata& jg, const std::string& name) {
  for (const Field& f : kFields)
    if (name == f.name) return std::visit([&](auto m) -> FieldRef { return &(jg.*m); }, f.ptr);
  FieldRef found;
  ForEachEntityArray(jg, [&](int, const char* array, auto&, int& n) {
    if (name == std::string(array) + "N") found = &n;
  });
  return found;
}

void RunSet(Call& c) {
  const std::string& name = c.words[0].text;
  // The field has to be found before the value is converted, since its type decides how the second
  // token is read. This is why Set's signature has * there.
  const FieldRef field = FindField(c.jg, name);
  if (field.index() == 0) {
    c.why = "Set: no scalar field " + name;
    return;
  }
  // The letters follow the order of FieldRef's alternatives: 1 is int, 2 double, 3 bool, 4 text.
  // The dash fills index 0, which has already returned. Reordering FieldRef means reordering this
  // string.
  const char type = "-idbs"[field.index()];
  Value v;
  if (!ToValue(c.words[1], type, v)) {
    c.why = "Set " + name + ": " + c.words[1].text + " is not " + TypeName(type);
    return;
  }
  // The empty alternative was ruled out above, but std::visit must compile for it too, hence the
  // constexpr test. Only the scalar is written: setting a count does not resize the array that
  // belongs to it.
  std::visit(
      [&](auto p) {
        if constexpr (!std::is_same_v<decltype(p), std::monostate>)
          *p = std::get<std::remove_pointer_t<decltype(p)>>(v);
      },
      field);
}

// The override is handed to the platform layer and is not part of the TJGdata. Words are compared
// exactly, so Down is refused.
void RunEsc(Call& c) {
  const std::string& w = c.words[0].text;
  if (w == "down")
    platform::SetEscapeOverride(platform::EscapeOverride::Down);
  else if (w == "up")
    platform::SetEscapeOverride(platform::EscapeOverride::Up);
  else
    c.why = "Esc takes down or up, not " + w;
}

void RunBuffer(Call& c) {
  // Set can give t_MemN any value. A negative one counts as zero, since the cast would make it
  // huge, and the loop also stops at the real size of t_Mem.
  const std::size_t n = c.jg.t_MemN > 0 ? static_cast<std::size_t>(c.jg.t_MemN) : 0;
  for (std::size_t k = 0; k < n && k < c.jg.t_Mem.size(); ++k)
    c.out << Utf16ToUtf8(c.jg.t_Mem[k]) << '\n';
}

// The attribute record of store entry (kind, index), or nullptr.
TJwwEntAttr* StoredAttr(TJGdata& jg, int yn, int no) {
  // ForEachEntityArray offers no early exit here, so arrays of other kinds are passed over. An
  // unknown kind, or an EntryAt that returns null, leaves this null.
  TJwwEntAttr* found = nullptr;
  ForEachEntityArray(jg, [&](int kind, const char*, auto& a, int n) {
    if (kind != yn) return;
    if (auto* r = EntryAt(a, n, no)) found = &r->att;
  });
  return found;
}

// CopyEntAttr works on records, so the script names two stored ones: the attributes of entity
// (kind yn2, index no2) are copied into entity (yn1, no1).
void RunCopyEntAttr(Call& c) {
  // The destination comes first in the script line, then the source, as in CopyEntAttr itself.
  TJwwEntAttr* to = StoredAttr(c.jg, c.i(0), c.i(1));
  TJwwEntAttr* from = StoredAttr(c.jg, c.i(2), c.i(3));
  if (!to || !from) {
    // Names the first entity that is absent: the destination if that is null, otherwise the
    // source.
    c.why = "CopyEntAttr: no stored entity " + std::to_string(to ? c.i(2) : c.i(0)) + " " +
            std::to_string(to ? c.i(3) : c.i(1));
    return;
  }
  c.jg.CopyEntAttr(*to, *from);
}

// In each entry the signature and the getters in the handler must agree in order and type, which
// the compiler does not check. Entries sharing a name are tried from top to bottom, and the first
// whose signature fits is run.
const Op kOps[] = {
    // store and maintenance
    {"DataInit", "", [](Call& c) { c.jg.DataInit(); }},
    {"DataFree", "", [](Call& c) { c.jg.DataFree(); }},
    {"StopJwwGaibu", "", [](Call& c) { c.jg.StopJwwGaibu(); }},
    {"CopyEntAttr", "iiii", RunCopyEntAttr},
    {"AddEntNo", "ii", [](Call& c) { c.jg.AddEntNo(c.i(0), c.i(1)); }},
    // reading
    {"OpenTempFile", "s", [](Call& c) { c.jg.OpenTempFile(c.s(0)); }},
    {"ParseTempLine", "s", [](Call& c) { c.jg.ParseTempLine(c.s(0)); }},
    // codes
    {"ConvCol", "i", [](Call& c) { c.out << c.jg.ConvCol(c.i(0)) << '\n'; }},
    {"ConvLtp", "i", [](Call& c) { c.out << c.jg.ConvLtp(c.i(0)) << '\n'; }},
    {"ColRGB", "i", [](Call& c) { c.out << c.jg.ColRGB(c.i(0)) << '\n'; }},
    // building the store
    {"A_LGrp", "i", [](Call& c) { c.jg.A_LGrp(c.i(0)); }},
    {"A_Lay", "i", [](Call& c) { c.jg.A_Lay(c.i(0)); }},
    {"A_Col", "ii", [](Call& c) { c.jg.A_Col(c.i(0), c.i(1)); }},
    {"A_Ltp", "ii", [](Call& c) { c.jg.A_Ltp(c.i(0), c.i(1)); }},
    {"A_Wid", "i", [](Call& c) { c.jg.A_Wid(c.i(0)); }},
    {"A_Mjs", "idddii",
     [](Call& c) { c.jg.A_Mjs(c.i(0), c.d(1), c.d(2), c.d(3), c.i(4), c.i(5)); }},
    {"A_Mbs", "i", [](Call& c) { c.jg.A_Mbs(c.i(0)); }},
    {"A_Font", "s", [](Call& c) { c.jg.A_Font(c.s(0)); }},
    {"A_PCol", "ii", [](Call& c) { c.jg.A_PCol(c.i(0), c.i(1)); }},
    {"A_SCol", "i", [](Call& c) { c.jg.A_SCol(c.i(0)); }},
    {"A_SColRGB", "iii", [](Call& c) { c.jg.A_SColRGB(c.i(0), c.i(1), c.i(2)); }},
    {"A_Attr", "i", [](Call& c) { c.jg.A_Attr(c.i(0)); }},
    {"A_Line", "dddd", [](Call& c) { c.jg.A_Line(c.d(0), c.d(1), c.d(2), c.d(3)); }},
    {"A_Ten", "dd", [](Call& c) { c.jg.A_Ten(c.d(0), c.d(1)); }},
    {"A_Mark", "ddddi", [](Call& c) { c.jg.A_Mark(c.d(0), c.d(1), c.d(2), c.d(3), c.i(4)); }},
    {"A_Circle", "ddd", [](Call& c) { c.jg.A_Circle(c.d(0), c.d(1), c.d(2)); }},
    {"A_Arc", "ddddddd",
     [](Call& c) { c.jg.A_Arc(c.d(0), c.d(1), c.d(2), c.d(3), c.d(4), c.d(5), c.d(6)); }},
    {"A_Text", "idddds",
     [](Call& c) { c.jg.A_Text(c.i(0), c.d(1), c.d(2), c.d(3), c.d(4), c.s(5)); }},
    {"A_Dim", "dddddddds",
     [](Call& c) {
       // Eight numbers take the indices 0 to 7, so the text is s(8).
       c.jg.A_Dim(c.d(0), c.d(1), c.d(2), c.d(3), c.d(4), c.d(5), c.d(6), c.d(7), c.s(8));
     }},
    {"A_Solid2", "dddd", [](Call& c) { c.jg.A_Solid2(c.d(0), c.d(1), c.d(2), c.d(3)); }},
    {"A_Solid3", "dddddd",
     [](Call& c) { c.jg.A_Solid3(c.d(0), c.d(1), c.d(2), c.d(3), c.d(4), c.d(5)); }},
    {"A_Solid4", "dddddddd",
     [](Call& c) {
       c.jg.A_Solid4(c.d(0), c.d(1), c.d(2), c.d(3), c.d(4), c.d(5), c.d(6), c.d(7));
     }},
    {"A_SolidC", "dddddddi",
     [](Call& c) {
       // The eighth argument is an integer here and in A_SolidD, but a number in A_SolidO and
       // A_SolidG; the S_ entries follow the same pattern.
       c.jg.A_SolidC(c.d(0), c.d(1), c.d(2), c.d(3), c.d(4), c.d(5), c.d(6), c.i(7));
     }},
    {"A_SolidD", "dddddddi",
     [](Call& c) {
       c.jg.A_SolidD(c.d(0), c.d(1), c.d(2), c.d(3), c.d(4), c.d(5), c.d(6), c.i(7));
     }},
    {"A_SolidO", "dddddddd",
     [](Call& c) {
       c.jg.A_SolidO(c.d(0), c.d(1), c.d(2), c.d(3), c.d(4), c.d(5), c.d(6), c.d(7));
     }},
    {"A_SolidG", "dddddddd",
     [](Call& c) {
       c.jg.A_SolidG(c.d(0), c.d(1), c.d(2), c.d(3), c.d(4), c.d(5), c.d(6), c.d(7));
     }},
    // command buffer, attribute commands, saving
    {"SendMem", "s", [](Call& c) { c.jg.SendMem(c.s(0)); }},
    {"S_Init", "", [](Call& c) { c.jg.S_Init(); }},
    {"S_Comment", "s", [](Call& c) { c.jg.S_Comment(c.s(0)); }},
    {"S_Area", "", [](Call& c) { c.jg.S_Area(); }},
    {"S_LGrp", "i", [](Call& c) { c.jg.S_LGrp(c.i(0)); }},
    {"S_Lay", "i", [](Call& c) { c.jg.S_Lay(c.i(0)); }},
    {"S_Col", "ii", [](Call& c) { c.jg.S_Col(c.i(0), c.i(1)); }},
    {"S_Ltp", "ii", [](Call& c) { c.jg.S_Ltp(c.i(0), c.i(1)); }},
    {"S_Wid", "i", [](Call& c) { c.jg.S_Wid(c.i(0)); }},
    {"S_Mjs", "idddii",
     [](Call& c) { c.jg.S_Mjs(c.i(0), c.d(1), c.d(2), c.d(3), c.i(4), c.i(5)); }},
    {"S_Mbs", "i", [](Call& c) { c.jg.S_Mbs(c.i(0)); }},
    {"S_Font", "s", [](Call& c) { c.jg.S_Font(c.s(0)); }},
    {"S_PCol", "ii", [](Call& c) { c.jg.S_PCol(c.i(0), c.i(1)); }},
    {"S_SCol", "i", [](Call& c) { c.jg.S_SCol(c.i(0)); }},
    {"S_SColRGB", "iii", [](Call& c) { c.jg.S_SColRGB(c.i(0), c.i(1), c.i(2)); }},
    {"S_Attr", "i", [](Call& c) { c.jg.S_Attr(c.i(0)); }},
    {"S_Attr", "bbbbb", [](Call& c) { c.jg.S_Attr(c.b(0), c.b(1), c.b(2), c.b(3), c.b(4)); }},
    {"S_Attr", "iiiii", [](Call& c) { c.jg.S_Attr(c.i(0), c.i(1), c.i(2), c.i(3), c.i(4)); }},
    {"SaveTempFile", "s", [](Call& c) { c.jg.SaveTempFile(c.s(0)); }},
    // entity commands
    {"S_Line", "dddd", [](Call& c) { c.jg.S_Line(c.d(0), c.d(1), c.d(2), c.d(3)); }},
    {"S_PLineStart", "", [](Call& c) { c.jg.S_PLineStart(); }},
    {"S_PLineEnd", "", [](Call& c) { c.jg.S_PLineEnd(); }},
    {"S_PLineSet", "dddd", [](Call& c) { c.jg.S_PLineSet(c.d(0), c.d(1), c.d(2), c.d(3)); }},
    {"S_PLine", "", [](Call& c) { c.jg.S_PLine(); }},
    {"S_PLineReset", "", [](Call& c) { c.jg.S_PLineReset(); }},
    {"S_Ten", "dd", [](Call& c) { c.jg.S_Ten(c.d(0), c.d(1)); }},
    {"S_Mark", "ddddi", [](Call& c) { c.jg.S_Mark(c.d(0), c.d(1), c.d(2), c.d(3), c.i(4)); }},
    {"S_Circle", "ddd", [](Call& c) { c.jg.S_Circle(c.d(0), c.d(1), c.d(2)); }},
    {"S_Arc", "ddddddd",
     [](Call& c) { c.jg.S_Arc(c.d(0), c.d(1), c.d(2), c.d(3), c.d(4), c.d(5), c.d(6)); }},
    {"S_Text", "idddds",
     [](Call& c) { c.jg.S_Text(c.i(0), c.d(1), c.d(2), c.d(3), c.d(4), c.s(5)); }},
    {"S_Dim", "dddddddds",
     [](Call& c) {
       c.jg.S_Dim(c.d(0), c.d(1), c.d(2), c.d(3), c.d(4), c.d(5), c.d(6), c.d(7), c.s(8));
     }},
    {"S_Solid2", "dddd", [](Call& c) { c.jg.S_Solid2(c.d(0), c.d(1), c.d(2), c.d(3)); }},
    {"S_Solid3", "dddddd",
     [](Call& c) { c.jg.S_Solid3(c.d(0), c.d(1), c.d(2), c.d(3), c.d(4), c.d(5)); }},
    {"S_Solid4", "dddddddd",
     [](Call& c) {
       c.jg.S_Solid4(c.d(0), c.d(1), c.d(2), c.d(3), c.d(4), c.d(5), c.d(6), c.d(7));
     }},
    {"S_SolidC", "dddddddi",
     [](Call& c) {
       c.jg.S_SolidC(c.d(0), c.d(1), c.d(2), c.d(3), c.d(4), c.d(5), c.d(6), c.i(7));
     }},
    {"S_SolidD", "dddddddi",
     [](Call& c) {
       c.jg.S_SolidD(c.d(0), c.d(1), c.d(2), c.d(3), c.d(4), c.d(5), c.d(6), c.i(7));
     }},
    {"S_SolidO", "dddddddd",
     [](Call& c) {
       c.jg.S_SolidO(c.d(0), c.d(1), c.d(2), c.d(3), c.d(4), c.d(5), c.d(6), c.d(7));
     }},
    {"S_SolidG", "dddddddd",
     [](Call& c) {
       c.jg.S_SolidG(c.d(0), c.d(1), c.d(2), c.d(3), c.d(4), c.d(5), c.d(6), c.d(7));
     }},
    // re-emitting the store
    {"S_EntAll", "iiiiiiii",
     [](Call& c) {
       c.jg.S_EntAll(c.i(0), c.i(1), c.i(2), c.i(3), c.i(4), c.i(5), c.i(6), c.i(7));
     }},
    {"S_EntAllp", "iiiiiiii",
     [](Call& c) {
       c.jg.S_EntAllp(c.i(0), c.i(1), c.i(2), c.i(3), c.i(4), c.i(5), c.i(6), c.i(7));
     }},
    // the runner's own lines
    {"Dump", "", [](Call& c) { c.out << DumpJson(c.jg); }},
    {"Buffer", "", RunBuffer},
    {"Set", "w*", RunSet},
    {"Esc", "w", RunEsc},
};

// For example, "id" gives "(an integer, a number)" and an empty signature gives "()".
std::string Describe(const char* sig) {
  std::string r = "(";
  for (const char* p = sig; *p; ++p) {
    if (p != sig) r += ", ";
    r += TypeName(*p);
  }
  return r + ")";
}

// Fills c.args / c.words from the tokens after the name when they fit `sig`.
bool Bind(const char* sig, const std::vector<Token>& tokens, Call& c, std::string& why) {
  // The signature's length is the exact number of arguments, as each letter stands for one token;
  // there are no optional ones.
  const std::string_view types(sig);
  // Clearing matters when several forms are tried: a form that fails halfway leaves behind the
  // values it had already converted.
  c.args.clear();
  c.words.clear();
  // The name token is not counted, so tokens must not be empty, or the unsigned subtraction would
  // wrap round. "A_Ten 1" reports "2 arguments expected, got 1".
  if (tokens.size() - 1 != types.size()) {
    why = std::to_string(types.size()) + " argument" + (types.size() == 1 ? "" : "s") +
          " expected, got " + std::to_string(tokens.size() - 1);
    return false;
  }
  for (std::size_t k = 0; k < types.size(); ++k) {
    const Token& t = tokens[k + 1];
    if (types[k] == 'w' || types[k] == '*') {
      // A word must be unquoted, whereas * takes either kind and leaves the decision to the
      // handler.
      if (types[k] == 'w' && t.quoted) {
        why = "argument " + std::to_string(k + 1) + ": a word expected, got " + t.text;
        return false;
      }
      c.words.push_back(t);
      continue;
    }
    Value v;
    if (!ToValue(t, types[k], v)) {
      why = "argument " + std::to_string(k + 1) + ": " + t.text + " is not " + TypeName(types[k]);
      return false;
    }
    c.args.push_back(std::move(v));
  }
  return true;
}

// Runs one script line; false with `why` when it cannot.
bool RunLine(std::string_view line, Call& c, std::string& why) {
  std::vector<Token> tokens;
  if (!SplitLine(line, tokens, why)) return false;
  // Relies on RunScript having skipped blank lines, which would give no tokens at all.
  const Token& name = tokens[0];
  // Collects every entry of that name. A quoted name matches none and is reported as unknown.
  std::vector<const Op*> forms;
  for (const Op& op : kOps)
    if (!name.quoted && name.text == op.name) forms.push_back(&op);
  if (forms.empty()) {
    why = "unknown operation " + name.text;
    return false;
  }
  for (const Op* op : forms) {
    std::string bindWhy;
    if (!Bind(op->sig, tokens, c, bindWhy)) {
      // With a single form its own reason is the most useful message. With several, each would
      // give a different reason, so the list of forms is reported after the loop.
      if (forms.size() == 1) why = name.text + ": " + bindWhy;
      continue;
    }
    // The Call is shared between lines, and a non-empty why after the run is the handler's only
    // sign of failure.
    c.why.clear();
    op->run(c);
    if (!c.why.empty()) {
      why = c.why;
      return false;
    }
    // The first fitting form ends the search. "S_Attr 1 0 1 0 1" fails to bind as five Booleans
    // and then runs as five integers; with true and false the Boolean form is taken.
    return true;
  }
  if (forms.size() > 1) {
    why = "no form of " + name.text + " takes these arguments; its forms are";
    for (std::size_t k = 0; k < forms.size(); ++k)
      why += (k == 0 ? " " : " or ") + Describe(forms[k]->sig);
  }
  return false;
}

// A # starts a comment only as the first non-blank character. After a call it is one more token,
// so "Dump # all" fails with two arguments too many.
bool SkipLine(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  return i == line.size() || line[i] == '#';
}

}  // namespace

int RunScript(std::istream& in, std::ostream& out, std::ostream& err) {
  TJGdata jg;
  // Holds references to jg and out, so it must not outlive either.
  Call call{jg, out, {}, {}, {}};
  std::string line;
  // Skipped lines are counted as well, so the number in a message matches the line in the script.
  for (long n = 1; std::getline(in, line); ++n) {
    // getline removes only the line feed; the carriage return of a CRLF script would otherwise
    // stick to the last word.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A UTF-8 byte order mark has to go before SkipLine looks at the line, or it would become part
    // of the first name or hide a leading #.
    if (n == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    if (SkipLine(line)) continue;
    std::string why;
    bool ok = false;
    try {
      ok = RunLine(line, call, why);
    } catch (const std::exception& e) {
      why = e.what();
    }
    if (!ok) {
      // Results of the earlier lines are pushed out before the message, which keeps the order
      // right when both streams go to the same place.
      out.flush();
      err << "line " << n << ": " << why << '\n';
      // The first failing line ends the run; what earlier lines did and printed stays.
      return 2;
    }
  }
  out.flush();
  return 0;
}
