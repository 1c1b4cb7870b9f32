// The platform layer on Windows: wide-character calls throughout, so that paths with any
// characters work; the ANSI code page is the system's (CP_ACP), as the host writes its files in it.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>

#include "LongPaths.h"
#include "Platform.h"
#include "SystemFiles.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide characters are UTF-16 units");

namespace platform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

const wchar_t* Wide(const std::u16string& s) {
  return reinterpret_cast<const wchar_t*>(s.c_str());
}

// A name the system can take: not empty, and no NUL inside (which would silently name another
// file).
bool UsablePath(const std::u16string& path) {
  return !path.empty() && path.find(u'\0') == std::u16string::npos;
}

// The name a file call is given (LongPaths.h), as the pointer the call takes; it lives as long
// as the statement that made it.
struct SysPath {
  explicit SysPath(const std::u16string& path) : name(WindowsFilePath(path)) {}
  operator const wchar_t*() const { return Wide(name); }
  std::u16string name;
};

// ---- files held for a moment ----
// A virus scanner, an indexer or a backup tool opens a file the moment it is written and holds it
// for some milliseconds, often without sharing: opening, creating, replacing and deleting then
// fail with a sharing or lock violation, or with access denied on a file that is there. Such a
// call is tried again, the n-th time after 25 n ms, ten times at most (as SQLite's Windows layer
// does), and a run waits some 2 s in all at most: the host waits for the tool, and a file held
// for longer than that is held for good, for what the run can tell.
constexpr int kRetries = 10;
constexpr DWORD kRetryStepMs = 25;
constexpr DWORD kWaitingPerRunMs = 2000;
std::atomic<DWORD> gWaitedMs{0};

// True when `error` may come from someone holding the file `path` for a moment. Access denied
// counts only on a file that is there and is no folder or read-only file (those stay denied, as
// does a new file in a folder that takes none); a file whose deletion is pending cannot even be
// looked at, and goes soon.
bool HeldForAMoment(DWORD error, const std::u16string& path) {
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return true;
  if (error != ERROR_ACCESS_DENIED) return false;
  const DWORD attributes = GetFileAttributesW(SysPath(path));
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD why = GetLastError();
    return why == ERROR_ACCESS_DENIED || why == ERROR_SHARING_VIOLATION;
  }
  return !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY));
}

// Waits before retry number `retry` (from 1); false when no retry is left, for the call or for
// the run.
bool WaitBeforeRetry(int retry) {
  if (retry > kRetries) return false;
  DWORD waited = gWaitedMs.load();
  DWORD pause = 0;
  do {
    if (waited >= kWaitingPerRunMs) return false;
    pause = std::min<DWORD>(kRetryStepMs * static_cast<DWORD>(retry), kWaitingPerRunMs - waited);
  } while (!gWaitedMs.compare_exchange_weak(waited, waited + pause));
  Sleep(pause);
  return true;
}

// Runs `call` (true when it succeeded, the system's error set when not) until it succeeds or
// fails otherwise than by a file of `paths` being held; the last error is the call's.
template <typename Call>
bool Retried(std::initializer_list<const std::u16string*> paths, Call call) {
  for (int retry = 1;; ++retry) {
    if (call()) return true;
    const DWORD error = GetLastError();
    const bool held = std::any_of(paths.begin(), paths.end(), [&](const std::u16string* p) {
      return HeldForAMoment(error, *p);
    });
    if (!held || !WaitBeforeRetry(retry)) {
      SetLastError(error);
      return false;
    }
  }
}

// CreateFileW, retried while the file is held.
HANDLE OpenRetried(const std::u16string& path, DWORD access, DWORD share, DWORD disposition,
                   DWORD flags) {
  const SysPath name(path);
  HANDLE h = INVALID_HANDLE_VALUE;
  Retried({&path}, [&] {
    h = CreateFileW(name, access, share, nullptr, disposition, flags, nullptr);
    return h != INVALID_HANDLE_VALUE;
  });
  return h;
}

// The longest byte sequence of one character in the ANSI code page (2 for the East Asian double-
// byte code pages, 1 for the European ones, 4 when the system runs on UTF-8).
int AnsiMaxCharSize() {
  static const int size = [] {
    CPINFO info{};
    if (!GetCPInfo(CP_ACP, &info) || info.MaxCharSize < 1) return 2;
    return static_cast<int>(std::min<UINT>(info.MaxCharSize, 4));
  }();
  return size;
}

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// Appends the ANSI form of `part` as the system converts it; false when it refuses.
bool AppendConverted(std::u16string_view part, std::string& out, bool* usedDefault) {
  if (usedDefault) *usedDefault = false;
  // Most lines are numbers: plain ASCII needs no conversion.
  if (std::all_of(part.begin(), part.end(), [](char16_t c) { return c < 0x80; })) {
    for (char16_t c : part) out += static_cast<char>(c);
    return true;
  }
  if (part.size() > static_cast<std::size_t>(INT32_MAX / 4)) return false;
  const wchar_t* w = reinterpret_cast<const wchar_t*>(part.data());
  const int units = static_cast<int>(part.size());
  BOOL used = FALSE;
  // The UTF-8 code page takes no default-character arguments; it holds every character anyway.
  BOOL* usedArg = usedDefault && GetACP() != CP_UTF8 ? &used : nullptr;
  const int need = WideCharToMultiByte(CP_ACP, 0, w, units, nullptr, 0, nullptr, nullptr);
  if (need <= 0) return false;
  const std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(need));
  const int put = WideCharToMultiByte(CP_ACP, 0, w, units, out.data() + at, need, nullptr, usedArg);
  if (put <= 0) return false;
  out.resize(at + static_cast<std::size_t>(put));
  if (usedDefault) *usedDefault = used != FALSE;
  return true;
}

// The code page's substitute for a character it cannot hold.
char AnsiDefaultChar() {
  CPINFO info{};
  if (GetCPInfo(CP_ACP, &info) && info.DefaultChar[0] != 0 && info.DefaultChar[1] == 0)
    return static_cast<char>(info.DefaultChar[0]);
  return '?';
}

class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() {
    if (valid()) CloseHandle(h_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
  HANDLE get() const { return h_; }
  // Closes now and tells whether the system accepted it (a network file can fail here).
  bool Close() {
    const bool ok = CloseHandle(h_) != 0;
    h_ = INVALID_HANDLE_VALUE;
    return ok;
  }

 private:
  HANDLE h_;
};

// An open disk file. A folder does not open (that would take FILE_FLAG_BACKUP_SEMANTICS), and a
// device or pipe that opens is no text file here.
class Win32FileSource : public FileSource {
 public:
  bool Open(const std::u16string& path) {
    if (!UsablePath(path)) return false;
    file_ =
        std::make_unique<Handle>(OpenRetried(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                             OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN));
    if (!file_->valid()) return false;
    if (GetFileType(file_->get()) != FILE_TYPE_DISK) return false;
    LARGE_INTEGER bytes;
    if (GetFileSizeEx(file_->get(), &bytes) && bytes.QuadPart > 0)
      size_ = static_cast<std::uint64_t>(bytes.QuadPart);
    return true;
  }
  std::ptrdiff_t Read(unsigned char* to, std::size_t n) override {
    DWORD got = 0;
    const DWORD room = static_cast<DWORD>(std::min<std::size_t>(n, 1u << 30));
    if (!ReadFile(file_->get(), to, room, &got, nullptr)) return -1;
    return static_cast<std::ptrdiff_t>(got);
  }
  // The file's size when it was opened (0 when unknown): the reader plans its arrays by it.
  std::uint64_t Size() const override { return size_; }

 private:
  std::unique_ptr<Handle> file_;
  std::uint64_t size_ = 0;
};

class Win32NewFile : public NewFile {
 public:
  bool Create(const std::u16string& path, const std::u16string& like) {
    // The attributes its owner gave the file it replaces (hidden, say) go over to the new one;
    // read-only never does, as such a file is not replaced.
    const DWORD old = GetFileAttributesW(SysPath(like));
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    if (old != INVALID_FILE_ATTRIBUTES) {
      const DWORD kept = old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
      if (kept != 0) attributes = kept;
    }
    // CREATE_NEW: never into a file someone else has just put there. One of the name can only be
    // a temporary of an earlier process with this id. Not shared: nobody reads it half-written.
    for (int attempt = 0; attempt < 2; ++attempt) {
      const HANDLE h = OpenRetried(path, GENERIC_WRITE, 0, CREATE_NEW, attributes);
      const DWORD error = GetLastError();
      file_ = std::make_unique<Handle>(h);
      if (file_->valid() || error != ERROR_FILE_EXISTS || attempt > 0 || !RemoveFile(path)) break;
    }
    // A device name ("NUL") opens as the device.
    return file_->valid() && GetFileType(file_->get()) == FILE_TYPE_DISK;
  }
  bool Write(const char* p, std::size_t left) override {
    while (left > 0) {
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(left, 1u << 30));
      DWORD put = 0;
      if (!WriteFile(file_->get(), p, chunk, &put, nullptr) || put == 0) return false;
      p += put;
      left -= put;
    }
    return true;
  }
  bool Finish() override {
    const bool flushed = FlushFileBuffers(file_->get()) != 0;
    // A full disk or a network file can report its failure only at close.
    return file_->Close() && flushed;
  }

 private:
  std::unique_ptr<Handle> file_;
};

}  // namespace

std::unique_ptr<FileSource> OpenFileSource(const std::u16string& path) {
  auto file = std::make_unique<Win32FileSource>();
  if (!file->Open(path)) return nullptr;
  return file;
}

std::unique_ptr<NewFile> CreateNewFile(const std::u16string& path, const std::u16string& like) {
  if (!UsablePath(path) || !UsablePath(like)) return nullptr;
  auto file = std::make_unique<Win32NewFile>();
  if (!file->Create(path, like)) return nullptr;
  return file;
}

std::u16string FileBehind(const std::u16string& path) {
  // Symbolic links take a privilege to make here; the tool's files are never one.
  return path;
}

bool MayReplace(const std::u16string& path) {
  if (!UsablePath(path)) return false;
  const DWORD attributes = GetFileAttributesW(SysPath(path));
  if (attributes == INVALID_FILE_ATTRIBUTES) return GetLastError() == ERROR_FILE_NOT_FOUND;
  return !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY));
}

bool MoveOver(const std::u16string& from, const std::u16string& to) {
  if (!UsablePath(from) || !UsablePath(to)) return false;
  const SysPath a(from), b(to);
  // Either may be held: the target by whoever reads it, the new file by a scanner that saw it
  // written. Write-through: the call returns once the rename is on the disk.
  return Retried({&to, &from}, [&] {
    return MoveFileExW(a, b, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  });
}

std::vector<std::u16string> FilesStartingWith(const std::u16string& folder,
                                              const std::u16string& prefix) {
  std::vector<std::u16string> names;
  const std::u16string pattern = folder + prefix + u"*";
  if (!UsablePath(pattern)) return names;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileExW(SysPath(pattern), FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return names;
  try {
    do {
      const std::u16string name(reinterpret_cast<const char16_t*>(found.cFileName));
      // The pattern also matches the short names of the old file system: the long one decides.
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
          name.compare(0, prefix.size(), prefix) == 0)
        names.push_back(name);
    } while (FindNextFileW(search, &found));
  } catch (...) {
    FindClose(search);
    throw;
  }
  FindClose(search);
  return names;
}

std::uint32_t CurrentProcessId() {
  return GetCurrentProcessId();
}

bool ProcessRunning(std::uint32_t id) {
  Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
  // One that may not be looked at runs all the same.
  if (!process.valid()) return GetLastError() == ERROR_ACCESS_DENIED;
  DWORD code = 0;
  return GetExitCodeProcess(process.get(), &code) && code == STILL_ACTIVE;
}

// Decodes `n` ANSI bytes into `out`, which has room for `n` code units (every character of an
// ANSI code page takes at least one byte per code unit it gives, and a replacement one byte).
// A byte sequence that is no character of the code page becomes one U+FFFD per byte that cannot
// start one, and decoding goes on with the next byte.
std::size_t DecodeAnsiInto(const unsigned char* p, std::size_t n, char16_t* out) {
  if (n == 0) return 0;
  wchar_t* const w = reinterpret_cast<wchar_t*>(out);
  const char* const s = reinterpret_cast<const char*>(p);
  // Most lines are valid: one call does them.
  if (n <= static_cast<std::size_t>(INT32_MAX)) {
    const int got = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, s, static_cast<int>(n), w,
                                        static_cast<int>(n));
    if (got > 0) return static_cast<std::size_t>(got);
  }
  // Character by character: the shortest byte sequence that decodes is one character.
  const int maxSize = AnsiMaxCharSize();
  std::size_t i = 0, o = 0;
  while (i < n) {
    if (p[i] < 0x80) {
      out[o++] = p[i++];
      continue;
    }
    int got = 0, used = 0;
    for (int len = 1; len <= maxSize && i + static_cast<std::size_t>(len) <= n; ++len) {
      wchar_t units[4];
      got = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, s + i, len, units, 4);
      if (got > 0) {
        // Room is assured: `len` bytes never give more than `len` units in these code pages,
        // but stay safe should one ever do.
        got = std::min<int>(got, len);
        std::memcpy(out + o, units, static_cast<std::size_t>(got) * sizeof(wchar_t));
        used = len;
        break;
      }
    }
    if (got > 0) {
      o += static_cast<std::size_t>(got);
      i += static_cast<std::size_t>(used);
    } else {
      out[o++] = kReplacement;
      ++i;
    }
  }
  return o;
}

// Appends the ANSI form of `text`; characters the code page cannot hold get its default
// character, one for each: a character beyond the first plane is one character, where the
// system would substitute both halves of its surrogate pair.
bool AppendAnsi(std::u16string_view text, std::string& out) {
  const std::size_t n = text.size();
  std::size_t from = 0;  // the first unit not converted yet
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (!IsHighSurrogate(text[i]) || !IsLowSurrogate(text[i + 1])) continue;
    if (!AppendConverted(text.substr(from, i - from), out, nullptr)) return false;
    const std::size_t at = out.size();
    bool used = false;
    if (!AppendConverted(text.substr(i, 2), out, &used)) return false;
    if (used) {
      out.resize(at);
      out += AnsiDefaultChar();
    }
    from = i + 2;
    ++i;
  }
  return AppendConverted(text.substr(from), out, nullptr);
}

namespace {

bool IsSlash(char16_t c) {
  return c == u'\\' || c == u'/';
}

// "C:\…" or "\\server\share…" (either slash), but not "\\?\…" or "\\.\…", which are
// forms of their own: a name the system takes as a full path from the start.
bool IsFullPath(const std::u16string& p) {
  const bool drive = p.size() >= 3 &&
                     ((p[0] >= u'A' && p[0] <= u'Z') || (p[0] >= u'a' && p[0] <= u'z')) &&
                     p[1] == u':' && IsSlash(p[2]);
  if (drive) return true;
  if (p.size() < 3 || !IsSlash(p[0]) || !IsSlash(p[1]) || IsSlash(p[2])) return false;
  const bool ownForm = (p[2] == u'?' || p[2] == u'.') && (p.size() == 3 || IsSlash(p[3]));
  return !ownForm;
}

// The system's full, tidied form of `path`; empty when it gives none.
std::u16string FullPathName(const std::u16string& path) {
  std::u16string full(path.size() + 16, u'\0');
  for (int attempt = 0; attempt < 4; ++attempt) {
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(full.size(), 0x7FFFFFFF));
    const DWORD got =
        GetFullPathNameW(Wide(path), size, reinterpret_cast<wchar_t*>(full.data()), nullptr);
    if (got == 0) return {};
    if (got < size) {
      full.resize(got);
      return full;
    }
    full.resize(static_cast<std::size_t>(got) + 1);  // the size it needs, its end included
  }
  return {};
}

}  // namespace

std::u16string WindowsFilePath(const std::u16string& path) {
  try {
    if (!UsablePath(path) || !IsFullPath(path)) return path;
    const std::u16string full = FullPathName(path);
    if (full.size() >= 3 && full[1] == u':' && full[2] == u'\\') return u"\\\\?\\" + full;
    // A share: "\\server\share\…" (a device comes back as "\\.\NAME" and stays so).
    if (full.size() >= 3 && full[0] == u'\\' && full[1] == u'\\' && full[2] != u'?' &&
        full[2] != u'.')
      return u"\\\\?\\UNC" + full.substr(1);
    return full.empty() ? path : full;
  } catch (...) {
    return path;  // out of memory: the name as it came, which the system may still take
  }
}

bool FileExists(const std::u16string& path) {
  if (!UsablePath(path)) return false;
  const SysPath name(path);
  const DWORD attr = GetFileAttributesW(name);
  if (attr == INVALID_FILE_ATTRIBUTES) return false;
  if (!(attr & FILE_ATTRIBUTE_REPARSE_POINT)) return !(attr & FILE_ATTRIBUTE_DIRECTORY);
  // A symbolic link or junction answers for itself; what counts is what it points to, and
  // opening it follows it (a dangling link does not open).
  Handle target(CreateFileW(name, FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!target.valid()) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(target.get(), &info)) return false;
  return !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool RemoveFile(const std::u16string& path) {
  if (!UsablePath(path)) return false;
  const SysPath name(path);
  return Retried({&path}, [&] { return DeleteFileW(name) != 0; });
}

bool SystemEscapeKeyDown() {
  return (static_cast<unsigned short>(GetAsyncKeyState(VK_ESCAPE)) & 0x8000u) != 0;
}

void PreferLargePages(void*, std::size_t) {
  // Large pages need a privilege on Windows and must be allocated as such: nothing to do.
}

void PopulatePages(void*, std::size_t) {
  // Windows has no way of faulting fresh private pages in short of writing them: nothing to do.
}

std::u16string ExecutableFileName() {
  try {
    // Paths may be longer than MAX_PATH; the call tells by filling the buffer to the brim.
    std::u16string buf(MAX_PATH, u'\0');
    for (;;) {
      const DWORD size = static_cast<DWORD>(buf.size());
      const DWORD got = GetModuleFileNameW(nullptr, reinterpret_cast<wchar_t*>(buf.data()), size);
      if (got == 0) return {};
      if (got < size) {
        buf.resize(got);
        return buf;
      }
      if (buf.size() >= 32768 * 2) return {};  // beyond the longest path the system knows
      buf.resize(buf.size() * 2);
    }
  } catch (...) {
    return {};
  }
}

char16_t PathSeparator() {
  return u'\\';
}

}  // namespace platform
