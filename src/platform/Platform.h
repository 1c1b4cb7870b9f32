// The platform layer: everything the tool needs from the operating system.
// Only this layer (and the Win32 front end) may include <windows.h>.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// How a text file was (or is to be) encoded.
enum class Encoding { Ansi, Utf8, Utf16LE, Utf16BE };

// What LoadTextFile hands a file to. It is made from a function taking one line, called once
// per line without its line break (the view is valid only during the call), and optionally a
// second one taking the size of the file in bytes: where the platform knows it cheaply, that is
// called once, after `encoding` is set and before the first line, so that a reader of a big
// file can plan its memory.
class LineSink {
 public:
  template <std::invocable<std::u16string_view> OnLine>
  LineSink(OnLine onLine) : onLine_(std::move(onLine)) {}
  template <std::invocable<std::u16string_view> OnLine, std::invocable<std::uint64_t> OnSize>
  LineSink(OnLine onLine, OnSize onSize) : onLine_(std::move(onLine)), onSize_(std::move(onSize)) {}

  void operator()(std::u16string_view line) const { onLine_(line); }
  void FileSize(std::uint64_t bytes) const {
    if (onSize_) onSize_(bytes);
  }

 private:
  std::function<void(std::u16string_view)> onLine_;
  std::function<void(std::uint64_t)> onSize_;
};

// Reads the whole file named `path`, detects its encoding by byte-order mark (UTF-8, UTF-16 LE,
// UTF-16 BE; the ANSI code page without one), decodes it and hands every line to `onLine`.
// Lines end at CR LF, a lone CR or a lone LF; a line end after the last line makes no further
// line. Undecodable bytes become U+FFFD; decoding never fails. Returns false, without calling
// `onLine`, when the file cannot be opened or read (missing, a folder, no permission).
// The file is read in pieces as it is decoded, so a read error further on (a failing disk) also
// gives false, after the lines before it; LoadTextLines then leaves `lines` as they were.
bool LoadTextFile(const std::u16string& path, Encoding& encoding, const LineSink& onLine);

// The same, collecting the lines.
bool LoadTextLines(const std::u16string& path, std::vector<std::u16string>& lines,
                   Encoding& encoding);

// Creates or replaces `path` with `count` lines, each followed by CR LF: UTF-8 with a byte-order
// mark when `utf8`, else the ANSI code page (characters it cannot hold are substituted).
// The file is replaced whole or not at all: the lines go to a temporary file beside it, which is
// flushed to the disk and then renamed over it. Returns true only when all of that succeeded;
// otherwise `path` is as it was and no temporary is left. A file there that may not be written
// (read-only), a folder or a device is never replaced; the file's permission bits are kept.
bool SaveTextLines(const std::u16string& path, const std::u16string* lines, std::size_t count,
                   bool utf8);

// True when the folder of the file `path` (not of the file a link there leads to) takes a new
// file now: a temporary of the name a save of `path` uses is made there, empty, and removed. After
// a failed save it tells a folder the tool may not write (a protected or read-only one) from a file
// held or in the way.
bool FolderTakesNewFiles(const std::u16string& path);

// Removes the temporaries that saves of `path` left beside it when their process was killed
// part-way: the names of their own pattern whose process no longer runs, nothing else.
void RemoveLeftTemporaries(const std::u16string& path);

// The ANSI code page: the system's on Windows, code page 932 elsewhere.
std::u16string AnsiToUtf16(std::string_view bytes);
std::string Utf16ToAnsi(std::u16string_view text);

// True when `path` names an existing file (not a folder); a symbolic link counts by its target.
bool FileExists(const std::u16string& path);

// Deletes the file; false when the system refuses (missing, access denied, a folder, ...).
bool RemoveFile(const std::u16string& path);

// The system-wide state of the Escape key at this moment. Tests and tools can pin the answer.
bool EscapeKeyDown();
enum class EscapeOverride { None, Up, Down };
void SetEscapeOverride(EscapeOverride state);

// A hint that the `bytes` of memory at `p`, about to be filled, are best backed by large pages
// where the system offers them without privileges (on Linux); touching fresh memory then takes
// one page fault per 2 MB instead of one per 4 KB. Changes nothing else.
void PreferLargePages(void* p, std::size_t bytes);

// Has the system back the whole pages among the `bytes` at `p` with memory now, as a write to
// each would, without changing what they hold (on Linux; elsewhere nothing). Run on a thread of
// its own, it takes the clearing of fresh pages off the thread that is about to fill them.
void PopulatePages(void* p, std::size_t bytes);

// The running executable's full file name.
std::u16string ExecutableFileName();

// The folder separator of this platform ('\\' on Windows, '/' elsewhere).
char16_t PathSeparator();

}  // namespace platform
