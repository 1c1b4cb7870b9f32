// Cutting a text file into lines and joining lines into one, the same on every platform: each
// platform opens the file and hands its bytes over through a ByteSource, or takes them through a
// ByteSink, with its own decoder and encoder of the ANSI code page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Platform.h"

namespace platform {

// The bytes of an open file, read in pieces.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `n` bytes into `to`: the number read, 0 at the end of the file, -1 on an error.
  virtual std::ptrdiff_t Read(unsigned char* to, std::size_t n) = 0;
};

// Decodes `n` bytes of the ANSI code page into `out`, which has room for `n` code units (every
// character, and every replacement, takes at least one byte per code unit); returns the units.
using AnsiDecoder = std::size_t (*)(const unsigned char* p, std::size_t n, char16_t* out);

// LoadTextFile once the file is open: `fileSize` is its size in bytes when known, else 0.
// May throw std::bad_alloc (a line too long for the memory).
bool ReadTextLines(ByteSource& source, std::uint64_t fileSize, AnsiDecoder decodeAnsi,
                   Encoding& encoding, const LineSink& onLine);

// Where the bytes of a file being written go.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Writes all `n` bytes at `p`; false when the system refuses any of them.
  virtual bool Write(const char* p, std::size_t n) = 0;
};

// Appends the ANSI form of `text` to `out`, characters the code page cannot hold substituted;
// false when the system refuses the conversion.
using AnsiEncoder = bool (*)(std::u16string_view text, std::string& out);

// SaveTextLines once the file is open: the lines, each followed by CR LF, in UTF-8 behind its
// byte-order mark or in the ANSI code page, handed to `sink` in pieces of some 64 KB. False when
// the encoder or the sink refuses. May throw std::bad_alloc.
bool WriteTextLines(ByteSink& sink, const std::u16string* lines, std::size_t count, bool utf8,
                    AnsiEncoder encodeAnsi);

}  // namespace platform
