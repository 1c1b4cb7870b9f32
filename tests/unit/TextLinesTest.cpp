#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "TextLines.h"
#include "Utf.h"

namespace {

// A file whose bytes come in pieces of at most `piece`, and then a read error (a failing disk, a
// share that went away) where the end of the file would be.
class FailingSource : public platform::ByteSource {
 public:
  FailingSource(std::string bytes, std::size_t piece) : bytes_(std::move(bytes)), piece_(piece) {}
  std::ptrdiff_t Read(unsigned char* to, std::size_t n) override {
    if (at_ == bytes_.size()) return -1;
    const std::size_t k = std::min({n, piece_, bytes_.size() - at_});
    std::memcpy(to, bytes_.data() + at_, k);
    at_ += k;
    return static_cast<std::ptrdiff_t>(k);
  }

 private:
  std::string bytes_;
  std::size_t piece_, at_ = 0;
};

// Only ASCII is read here, which never reaches the decoder.
std::size_t Latin1(const unsigned char* p, std::size_t n, char16_t* out) {
  for (std::size_t k = 0; k < n; ++k) out[k] = p[k];
  return n;
}

std::string Utf16Bytes(std::string_view ascii, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char c : ascii) {
    out += bigEndian ? '\0' : c;
    out += bigEndian ? c : '\0';
  }
  return out;
}

struct FailCase {
  const char* what;
  std::string text;                   // ASCII, written in each encoding
  std::vector<std::u16string> lines;  // handed over before the error
};

// A read error gives false, but only after every line that ended before it: the reader keeps
// what it could read. A line the error cuts short is not handed over, and neither is a last CR
// whose LF may still have been coming.
TEST(ReadTextLines, HandsOverTheLinesBeforeAReadError) {
  const FailCase cases[] = {
      {"LF", "hk 0\nci 1 2 3\n", {u"hk 0", u"ci 1 2 3"}},
      {"CR LF", "hk 0\r\nci 1 2 3\r\n", {u"hk 0", u"ci 1 2 3"}},
      {"CR", "hk 0\rci 1 2 3\r\n", {u"hk 0", u"ci 1 2 3"}},
      {"an empty line", "hk 0\r\n\r\n", {u"hk 0", u""}},
      {"a line cut short", "hk 0\r\nci 1 2", {u"hk 0"}},
      {"a last CR", "hk 0\r\nci 1 2 3\r", {u"hk 0"}},
  };
  struct Form {
    const char* name;
    std::string (*bytes)(const std::string&);
  };
  const Form forms[] = {
      {"ANSI", [](const std::string& t) { return t; }},
      {"UTF-8", [](const std::string& t) { return "\xEF\xBB\xBF" + t; }},
      {"UTF-16 LE", [](const std::string& t) { return Utf16Bytes(t, false); }},
      {"UTF-16 BE", [](const std::string& t) { return Utf16Bytes(t, true); }},
  };
  for (const FailCase& c : cases) {
    for (const Form& form : forms) {
      const std::string bytes = form.bytes(c.text);
      // One byte at a time, the file's bytes in one read, and the size unknown or known.
      for (const std::size_t piece : {std::size_t{1}, bytes.size()}) {
        for (const std::uint64_t size : {std::uint64_t{0}, std::uint64_t{bytes.size()}}) {
          FailingSource source(bytes, piece);
          std::vector<std::u16string> lines;
          platform::Encoding enc;
          const bool ok = platform::ReadTextLines(
              source, size, Latin1, enc, [&](std::u16string_view l) { lines.emplace_back(l); });
          const std::string where = std::string(c.what) + ", " + form.name + ", pieces of " +
                                    std::to_string(piece) + ", size " + std::to_string(size);
          EXPECT_FALSE(ok) << where;
          EXPECT_EQ(lines, c.lines) << where;
        }
      }
    }
  }
}

}  // namespace
