// What each platform's own file (PlatformPosix.cpp, PlatformWin32.cpp) gives the half of the
// platform layer that is the same everywhere (TextFiles.cpp, Replacement.cpp): files opened for
// reading, files made anew and moved into place, the ANSI code page both ways, the keyboard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "TextLines.h"

namespace platform {

// A file open for reading, with its size in bytes when it was opened (0 when not known).
class FileSource : public ByteSource {
 public:
  virtual std::uint64_t Size() const = 0;
};

// Opens `path` for reading; null when it does not open, or is no file (a folder, ...).
std::unique_ptr<FileSource> OpenFileSource(const std::u16string& path);

// A file made anew for writing. Finish puts what was written on the disk and closes it; false
// when the system did not take all of it. Without Finish, it is closed as it is.
class NewFile : public ByteSink {
 public:
  virtual bool Finish() = 0;
};

// Makes the file `path` anew (removing a file of that name first), with the permission bits of
// the file `like` where that exists and the system allows it; null when it cannot.
std::unique_ptr<NewFile> CreateNewFile(const std::u16string& path, const std::u16string& like);

// The file that writing `path` is to change: `path`, or the file a symbolic link there leads to.
std::u16string FileBehind(const std::u16string& path);

// True when `path` may be replaced: it does not exist, or it is a file (no folder or device)
// that this process may write.
bool MayReplace(const std::u16string& path);

// Puts the file `from` in the place of `to` in one step, replacing what was there.
bool MoveOver(const std::u16string& from, const std::u16string& to);

// The names of the files in `folder` (empty: the working folder) that begin with `prefix`.
std::vector<std::u16string> FilesStartingWith(const std::u16string& folder,
                                              const std::u16string& prefix);

// This process's id, and whether a process of that id runs now.
std::uint32_t CurrentProcessId();
bool ProcessRunning(std::uint32_t id);

// The ANSI code page: an AnsiDecoder and an AnsiEncoder (TextLines.h).
std::size_t DecodeAnsiInto(const unsigned char* p, std::size_t n, char16_t* out);
bool AppendAnsi(std::u16string_view text, std::string& out);

// The Escape key as the system sees it now.
bool SystemEscapeKeyDown();

}  // namespace platform
