// What each platform's own file (PlatformPosix.cpp, PlatformWin32.cpp) gives the half of the
// platform layer that is the same everywhere (TextFiles.cpp): files opened for reading and for
// writing, the ANSI code page both ways, the keyboard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "TextLines.h"

namespace platform {

// A file open for reading, with its size in bytes when it was opened (0 when not known).
class FileSource : public ByteSource {
 public:
  virtual std::uint64_t Size() const = 0;
};

// Opens `path` for reading; null when it does not open, or is no file (a folder, ...).
std::unique_ptr<FileSource> OpenFileSource(const std::u16string& path);

// A file open for writing. Close tells whether the system took everything written.
class FileSink : public ByteSink {
 public:
  virtual bool Close() = 0;
};

// Creates `path`, or opens and empties it; null when it cannot be written.
std::unique_ptr<FileSink> OpenFileSink(const std::u16string& path);

// The ANSI code page: an AnsiDecoder and an AnsiEncoder (TextLines.h).
std::size_t DecodeAnsiInto(const unsigned char* p, std::size_t n, char16_t* out);
bool AppendAnsi(std::u16string_view text, std::string& out);

// The Escape key as the system sees it now.
bool SystemEscapeKeyDown();

}  // namespace platform
