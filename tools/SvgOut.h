// A small writer for the SVG pictures of jgtool draw: the document goes out in pieces through a
// buffer, numbers in one fixed short form, texts escaped so that the file is well-formed XML
// whatever a drawing holds.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// Writes `v` at `p` with at most `digits` digits after the point (0 to 15), trailing zeros and
// a trailing point dropped, never "-0" and never an exponent: 12.5, -3, 0.0001; returns the end,
// at most kMaxFixed bytes on. The same bits give the same text on every build. Not a finite
// number gives 0.
constexpr std::size_t kMaxFixed = 400;
char* WriteFixed(char* p, double v, int digits);

// The document being written. A picture of a big drawing has millions of elements, so the small
// pieces are copied straight into a buffer (one comparison each for room) and the buffer goes to
// the file a megabyte at a time. Without a file the buffer grows and keeps everything.
struct TSvgOut {
  std::FILE* file = nullptr;
  int decimals = 6;  // of coordinates and lengths, set from the size of the view
  bool failed = false;
  std::vector<char> buf = std::vector<char>(1 << 20);
  std::size_t used = 0;

  TSvgOut& operator<<(std::string_view s) {
    Room(s.size());
    std::memcpy(buf.data() + used, s.data(), s.size());
    used += s.size();
    return *this;
  }
  // Literals, the most of a picture, as copies of known size.
  template <std::size_t N>
  TSvgOut& operator<<(const char (&s)[N]) {
    Room(N - 1);
    std::memcpy(buf.data() + used, s, N - 1);
    used += N - 1;
    return *this;
  }
  TSvgOut& operator<<(char c) {
    Room(1);
    buf[used++] = c;
    return *this;
  }
  // A coordinate or length in drawing units, with `decimals`.
  void Num(double v) { Fixed(v, decimals); }
  // `v` as WriteFixed writes it.
  void Fixed(double v, int digits) {
    Room(kMaxFixed);
    char* p = buf.data() + used;
    used += static_cast<std::size_t>(WriteFixed(p, v, digits) - p);
  }
  // ` name="v"`, with one test for room: the most written piece of a picture.
  template <std::size_t N>
  void Attr(const char (&name)[N], double v) {
    Room(N + 3 + kMaxFixed);
    char* p = buf.data() + used;
    *p++ = ' ';
    std::memcpy(p, name, N - 1);
    p += N - 1;
    *p++ = '=';
    *p++ = '"';
    p = WriteFixed(p, v, decimals);
    *p++ = '"';
    used = static_cast<std::size_t>(p - buf.data());
  }
  // `t` as UTF-8 fit for XML character data and attribute values: & < > " as entity references,
  // tab, line feed and carriage return as character references (so they survive attribute-value
  // normalisation), and every code unit XML 1.0 cannot hold (the other control characters,
  // unpaired surrogates, U+FFFE, U+FFFF) as U+FFFD.
  void Text(std::u16string_view t);
  // "#rrggbb" of a packed RGB value (red in the lowest byte).
  void Colour(int rgb);

  // Writes a big piece (another writer's buffer) to the file.
  void Write(std::string_view s);

  // Makes room for `n` more bytes, writing out what is buffered when it is short.
  void Room(std::size_t n) {
    if (buf.size() - used < n) MakeRoom(n);
  }
  void MakeRoom(std::size_t n);
  void Flush();
};
