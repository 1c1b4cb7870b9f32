// Cutting a text file into lines: byte-order marks, the three encodings, the three line ends.
// A file of tens of megabytes passes through here, so the byte encodings are scanned sixteen
// bytes at a time, and pure ASCII lines are widened during the scan. And the way back: lines
// joined with CR LF in one of the two encodings the tool writes.
#include "TextLines.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <string_view>

#include "Scan16.h"
#include "Utf.h"

namespace platform {
namespace {

// The file passes through one buffer that holds the bytes of the lines not yet handed over:
// reading it whole first would double the memory of a big file and run every byte through
// memory twice.
class LineBuffer {
 public:
  LineBuffer(ByteSource& source, std::uint64_t fileSize) : source_(source) {
    // A small file needs no more than its size (and grows the buffer should it grow meanwhile).
    capacity_ = kInitial;
    if (fileSize != 0 && fileSize < kInitial - 64)
      capacity_ = static_cast<std::size_t>(fileSize) + 64;
    data_.reset(new unsigned char[capacity_]);
  }
  // Keeps the pending bytes, makes room and reads once more; false on a read error.
  bool More() {
    if (begin_ > 0) {
      std::memmove(data_.get(), data_.get() + begin_, end_ - begin_);
      end_ -= begin_;
      begin_ = 0;
    }
    if (end_ + 2 >= capacity_) {  // no room to read: one line longer than the buffer
      const std::size_t bigger = capacity_ * 2;
      std::unique_ptr<unsigned char[]> grown(new unsigned char[bigger]);
      std::memcpy(grown.get(), data_.get(), end_);
      data_ = std::move(grown);
      capacity_ = bigger;
    }
    // Two bytes stay free for the end of a UTF-16 file (see SplitUtf16Lines).
    const std::ptrdiff_t got = source_.Read(data_.get() + end_, capacity_ - 2 - end_);
    if (got < 0) return false;
    if (got == 0)
      eof_ = true;
    else
      end_ += static_cast<std::size_t>(got);
    return true;
  }
  const unsigned char* begin() const { return data_.get() + begin_; }
  const unsigned char* end() const { return data_.get() + end_; }
  std::size_t size() const { return end_ - begin_; }
  void Consume(std::size_t n) { begin_ += n; }
  bool eof() const { return eof_; }
  // Replaces the last byte by two; More always leaves room for them.
  void ReplaceLastByte(unsigned char a, unsigned char b) {
    data_[end_ - 1] = a;
    data_[end_++] = b;
  }

 private:
  static constexpr std::size_t kInitial = 1 << 18;
  ByteSource& source_;
  std::unique_ptr<unsigned char[]> data_;
  std::size_t capacity_ = 0, begin_ = 0, end_ = 0;
  bool eof_ = false;
};

// Keeps the line buffer at least `n` code units long; it is reused for every line.
char16_t* LineRoom(std::unique_ptr<char16_t[]>& buf, std::size_t& capacity, std::size_t n) {
  if (n > capacity) {
    capacity = std::max(n, capacity * 2);
    buf.reset(new char16_t[capacity]);
  }
  return buf.get();
}

// Lines of a byte encoding (the ANSI code page or UTF-8). Neither has CR or LF inside a
// multi-byte character, so lines are cut on the bytes first and decoded one by one. The bytes
// are widened to code units while the line end is looked for, which is all a line of pure ASCII
// needs; any other line is decoded over them.
bool SplitByteLines(LineBuffer& in, bool utf8, AnsiDecoder decodeAnsi, const LineSink& onLine) {
  std::unique_ptr<char16_t[]> buf;
  std::size_t capacity = 0;
  for (;;) {
    const unsigned char* const p = in.begin();
    const unsigned char* const end = in.end();
    // Room for every pending byte and the sixteen a last step may write behind them.
    char16_t* const out = LineRoom(buf, capacity, in.size() + 16);
    const unsigned char* q = p;
    std::uint32_t high = 0;
    while (end - q >= 16) {
      const TByteScan s = WidenScan16(q, out + (q - p));
      if (s.lineEnds != 0) {
        const int before = std::countr_zero(s.lineEnds);  // bytes in front of the line end
        high |= s.high & ((1u << before) - 1);
        q += before;
        break;
      }
      high |= s.high;
      q += 16;
    }
    for (; q != end && *q != '\r' && *q != '\n'; ++q) {
      high |= *q & 0x80u;
      out[q - p] = *q;
    }
    // A line is complete at its line end, or at the end of the file; a CR as the last byte read
    // may still have its LF coming.
    const bool complete = q != end ? (*q == '\n' || q + 1 != end || in.eof()) : in.eof();
    if (!complete) {
      if (!in.More()) return false;
      continue;
    }
    if (q == end && p == end) return true;  // a final line end makes no further line
    const std::size_t len = static_cast<std::size_t>(q - p);
    std::size_t units = len;
    if (high != 0) {
      units = utf8 ? Utf8ToUtf16Into(std::string_view(reinterpret_cast<const char*>(p), len), out)
                   : decodeAnsi(p, len, out);
    }
    onLine(std::u16string_view(out, units));
    if (q == end) return true;
    in.Consume(len + ((*q == '\r' && q + 1 != end && q[1] == '\n') ? 2 : 1));
  }
}

// Lines of UTF-16 in either byte order. An odd byte at the end is one undecodable unit.
bool SplitUtf16Lines(LineBuffer& in, bool bigEndian, const LineSink& onLine) {
  std::unique_ptr<char16_t[]> buf;
  std::size_t capacity = 0;
  for (;;) {
    if (in.eof() && in.size() % 2 != 0) {
      // The odd byte becomes the replacement character, in the file's byte order.
      if (bigEndian)
        in.ReplaceLastByte(0xFF, 0xFD);
      else
        in.ReplaceLastByte(0xFD, 0xFF);
    }
    const unsigned char* const p = in.begin();
    const std::size_t units = in.size() / 2;
    auto unitAt = [&](std::size_t i) -> char16_t {
      const unsigned a = p[2 * i], b = p[2 * i + 1];
      return static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    std::size_t j = 0;
    while (j < units) {
      const char16_t c = unitAt(j);
      if (c == u'\r' || c == u'\n') break;
      ++j;
    }
    const bool complete =
        j != units ? (unitAt(j) == u'\n' || j + 1 != units || in.eof()) : in.eof();
    if (!complete) {
      if (!in.More()) return false;
      continue;
    }
    if (j == units && units == 0) return true;
    char16_t* out = LineRoom(buf, capacity, j > 0 ? j : 1);
    for (std::size_t k = 0; k < j; ++k) out[k] = unitAt(k);
    onLine(std::u16string_view(out, j));
    if (j == units) return true;
    const bool crlf = unitAt(j) == u'\r' && j + 1 < units && unitAt(j + 1) == u'\n';
    in.Consume(2 * (j + (crlf ? 2 : 1)));
  }
}

}  // namespace

bool ReadTextLines(ByteSource& source, std::uint64_t fileSize, AnsiDecoder decodeAnsi,
                   Encoding& encoding, const LineSink& onLine) {
  LineBuffer in(source, fileSize);
  while (in.size() < 3 && !in.eof())
    if (!in.More()) return false;
  const unsigned char* p = in.begin();
  const std::size_t size = in.size();
  std::size_t mark = 0;  // bytes of the byte-order mark
  if (size >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
    encoding = Encoding::Utf8;
    mark = 3;
  } else if (size >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
    encoding = Encoding::Utf16LE;
    mark = 2;
  } else if (size >= 2 && p[0] == 0xFE && p[1] == 0xFF) {
    encoding = Encoding::Utf16BE;
    mark = 2;
  } else {
    encoding = Encoding::Ansi;
  }
  onLine.FileSize(fileSize);
  in.Consume(mark);
  switch (encoding) {
    case Encoding::Utf16LE:
      return SplitUtf16Lines(in, false, onLine);
    case Encoding::Utf16BE:
      return SplitUtf16Lines(in, true, onLine);
    default:
      return SplitByteLines(in, encoding == Encoding::Utf8, decodeAnsi, onLine);
  }
}

bool WriteTextLines(ByteSink& sink, const std::u16string* lines, std::size_t count, bool utf8,
                    AnsiEncoder encodeAnsi) {
  // Pieces of 64 KB: few system calls, and no copy of a big answer in memory.
  constexpr std::size_t kChunk = 1 << 16;
  std::string chunk;
  chunk.reserve(kChunk + 1024);
  if (utf8) chunk = "\xEF\xBB\xBF";
  for (std::size_t k = 0; k < count; ++k) {
    if (utf8)
      AppendUtf16AsUtf8(lines[k], chunk);
    else if (!encodeAnsi(lines[k], chunk))
      return false;
    chunk += "\r\n";
    if (chunk.size() >= kChunk) {
      if (!sink.Write(chunk.data(), chunk.size())) return false;
      chunk.clear();
    }
  }
  return sink.Write(chunk.data(), chunk.size());
}

}  // namespace platform
