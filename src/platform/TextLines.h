// Cutting a text file into lines, the same on every platform: each platform opens the file and
// hands its bytes over through a ByteSource, with its own decoder of the ANSI code page.
#pragma once

#include <cstddef>
#include <cstdint>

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

}  // namespace platform
