// A small writer for the SVG pictures of jgtool draw: the document goes out in pieces through a
// buffer, numbers in one fixed short form, texts escaped so that the file is well-formed XML
// whatever a drawing holds.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Appends `v` with at most `decimals` digits after the point (0 to 15), trailing zeros and a
// trailing point dropped, never "-0" and never an exponent: 12.5, -3, 0.0001. The same bits give
// the same text on every build.
void AppendFixed(std::string& out, double v, int decimals);

// Appends `text` as UTF-8 fit for XML character data and attribute values: & < > " as entity
// references, tab, line feed and carriage return as character references (so they survive
// attribute-value normalisation), and every code unit XML 1.0 cannot hold (the other control
// characters, unpaired surrogates, U+FFFE, U+FFFF) as U+FFFD.
void AppendXmlText(std::string& out, std::u16string_view text);

struct TSvgOut {
  std::FILE* file = nullptr;
  std::string buf;
  int decimals = 6;  // of the coordinates, set from the size of the view
  bool failed = false;

  TSvgOut& operator<<(std::string_view s) {
    buf += s;
    return *this;
  }
  TSvgOut& operator<<(char c) {
    buf += c;
    return *this;
  }
  // A coordinate or length in drawing units.
  void Num(double v) { AppendFixed(buf, v, decimals); }
  // An attribute ` name="v"`.
  void Attr(std::string_view name, double v) {
    buf += ' ';
    buf += name;
    buf += "=\"";
    Num(v);
    buf += '"';
  }
  void Text(std::u16string_view t) { AppendXmlText(buf, t); }
  // Hands the buffer to the file once it is big enough to be worth a write.
  void Spill() {
    if (buf.size() >= (1u << 20)) Flush();
  }
  void Flush();
};
