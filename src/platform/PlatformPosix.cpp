// The platform layer on POSIX systems. Paths are UTF-16 in the program and UTF-8 for the system;
// the ANSI code page is code page 932, as on a Japanese Windows, decoded with iconv.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <iconv.h>
#include <limits.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "Platform.h"
#include "SystemFiles.h"
#include "Utf.h"

namespace platform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr const char* kNativeUtf16 =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
// The code page decodes to characters of the basic plane only, which UCS-2 holds as UTF-16 does;
// the C library converts to UCS-2 itself, without loading one more module for every run.
constexpr const char* kNativeUcs2 =
    std::endian::native == std::endian::little ? "UCS-2LE" : "UCS-2BE";
constexpr const char* kAnsiCodePage = "CP932";

// A name the system can take: UTF-8, with no NUL inside (which would silently name another file)
// and no unpaired surrogate (which would turn into U+FFFD and name another file too).
bool ToSystemPath(const std::u16string& path, std::string& out) {
  if (path.empty()) return false;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char16_t c = path[i];
    if (c == 0) return false;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < path.size() && path[i + 1] >= 0xDC00 &&
        path[i + 1] <= 0xDFFF) {
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      return false;
    }
  }
  out = Utf16ToUtf8(path);
  return true;
}

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  // The first of two targets the C library knows.
  Converter(const char* to, const char* otherwise, const char* from) : cd_(iconv_open(to, from)) {
    if (!valid()) cd_ = iconv_open(otherwise, from);
  }
  ~Converter() {
    if (valid()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

// One converter per direction and thread, opened on first use and kept: opening iconv per line
// would cost more than the decoding.
Converter& CodePageDecoder() {
  thread_local Converter c(kNativeUcs2, kNativeUtf16, kAnsiCodePage);
  return c;
}

Converter& CodePageEncoder() {
  thread_local Converter c(kAnsiCodePage, kNativeUtf16);
  return c;
}

// The code page decodes every character by itself, from its one or two bytes. So the decoding
// of each pair of bytes met (a byte of 0x80 and up and the one behind it, or the end) is asked
// from the converter once and kept: a file of many Japanese texts then costs one conversion per
// distinct character, instead of one per line, which took more than the whole rest of a line.
class AnsiPairs {
 public:
  // The code unit the bytes at p (p[0] >= 0x80) start, and how many bytes it takes. A byte that
  // starts no character here, or a lead byte without its trail, is one U+FFFD of one byte.
  std::uint32_t At(const unsigned char* p, const unsigned char* end) {
    std::unique_ptr<std::uint32_t[]>& row = rows_[p[0] - 0x80u];
    if (!row) row.reset(new std::uint32_t[257]());
    const unsigned next = p + 1 != end ? p[1] : 256;
    std::uint32_t& e = row[next];
    if (e == 0) e = Ask(p[0], next);
    return e;
  }
  static char16_t Unit(std::uint32_t e) { return static_cast<char16_t>(e & 0xFFFF); }
  static std::size_t Bytes(std::uint32_t e) { return e >> 16; }

 private:
  static std::uint32_t Ask(unsigned char lead, unsigned next) {
    const std::uint32_t replacement = (1u << 16) | kReplacement;
    Converter& cd = CodePageDecoder();
    if (!cd.valid()) return replacement;
    char bytes[2] = {static_cast<char>(lead), static_cast<char>(next & 0xFF)};
    char16_t unit = 0;
    iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    char* in = bytes;
    std::size_t inLeft = next < 256 ? 2 : 1;
    char* op = reinterpret_cast<char*>(&unit);
    std::size_t outLeft = sizeof unit;  // room for the first character only
    iconv(cd.get(), &in, &inLeft, &op, &outLeft);
    const std::size_t took = static_cast<std::size_t>(in - bytes);
    if (outLeft != 0 || took == 0) return replacement;
    return static_cast<std::uint32_t>(took << 16) | unit;
  }

  // For each byte from 0x80 up, once met: the decoding for each next byte (0 not asked yet), and
  // for the end of the text (entry 256).
  std::array<std::unique_ptr<std::uint32_t[]>, 128> rows_;
};

AnsiPairs& KnownAnsiPairs() {
  thread_local AnsiPairs pairs;
  return pairs;
}

// An open file; a folder, and anything else that cannot be read as a file, does not open.
class PosixFileSource : public FileSource {
 public:
  ~PosixFileSource() override {
    if (fd_ >= 0) close(fd_);
  }
  bool Open(const std::u16string& path) {
    std::string name;
    if (!ToSystemPath(path, name)) return false;
    fd_ = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return false;
    struct stat st {};
    // A folder opens but cannot be read as a file.
    if (fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) return false;
    if (S_ISREG(st.st_mode) && st.st_size > 0) size_ = static_cast<std::uint64_t>(st.st_size);
    return true;
  }
  std::ptrdiff_t Read(unsigned char* to, std::size_t n) override {
    for (;;) {
      const ssize_t got = read(fd_, to, n);
      if (got >= 0 || errno != EINTR) return got < 0 ? -1 : got;
    }
  }
  // The size of a regular file when it was opened; 0 when unknown (a pipe, a device).
  std::uint64_t Size() const override { return size_; }

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

class PosixNewFile : public NewFile {
 public:
  ~PosixNewFile() override {
    if (fd_ >= 0) close(fd_);
  }
  bool Create(const std::string& name, const std::string& like) {
    // O_EXCL: never into a file someone else has just put there. One of the name can only be
    // a temporary of an earlier process with this id.
    fd_ = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno == EEXIST && unlink(name.c_str()) == 0)
      fd_ = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0) return false;
    struct stat st {};
    if (stat(like.c_str(), &st) == 0) {
      // The owner first: a change of owner clears the set-id bits. Either may be refused (the
      // owner, to all but the system's administrator); the file then is this process's.
      if (fchown(fd_, st.st_uid, st.st_gid) != 0) {
      }
      if (fchmod(fd_, st.st_mode & 07777) != 0) {
      }
    }
    return true;
  }
  bool Write(const char* p, std::size_t left) override {
    while (left > 0) {
      const ssize_t put = write(fd_, p, left);
      if (put < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      if (put == 0) return false;
      p += put;
      left -= static_cast<std::size_t>(put);
    }
    return true;
  }
  bool Finish() override {
    // A file system that has nothing to flush says so (EINVAL); a full disk or a network file
    // can report its failure only here or at close.
    const bool flushed = fsync(fd_) == 0 || errno == EINVAL;
    const int fd = fd_;
    fd_ = -1;
    return close(fd) == 0 && flushed;
  }

 private:
  int fd_ = -1;
};

}  // namespace

std::unique_ptr<FileSource> OpenFileSource(const std::u16string& path) {
  auto file = std::make_unique<PosixFileSource>();
  if (!file->Open(path)) return nullptr;
  return file;
}

std::unique_ptr<NewFile> CreateNewFile(const std::u16string& path, const std::u16string& like) {
  std::string name, likeName;
  if (!ToSystemPath(path, name) || !ToSystemPath(like, likeName)) return nullptr;
  auto file = std::make_unique<PosixNewFile>();
  if (!file->Create(name, likeName)) return nullptr;
  return file;
}

std::u16string FileBehind(const std::u16string& path) {
  // Replaced where a link leads, so that the link stays and leads to the new file, as writing
  // through it did; a link that leads nowhere yet leads to where the file is to be made.
  std::string name;
  if (!ToSystemPath(path, name)) return path;
  for (int hop = 0; hop < 40; ++hop) {  // the system's own limit on a chain of links
    struct stat st {};
    if (lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    std::string to(PATH_MAX, '\0');
    const ssize_t got = readlink(name.c_str(), to.data(), to.size());
    if (got <= 0 || static_cast<std::size_t>(got) >= to.size()) return {};
    to.resize(static_cast<std::size_t>(got));
    if (to[0] != '/') to = name.substr(0, name.rfind('/') + 1) + to;
    name = std::move(to);
  }
  const std::u16string behind = Utf8ToUtf16(name);
  // A link to a name that is no UTF-8 cannot be named here: such a file is not replaced.
  return Utf16ToUtf8(behind) == name ? behind : std::u16string();
}

bool MayReplace(const std::u16string& path) {
  std::string name;
  if (!ToSystemPath(path, name)) return false;
  struct stat st {};
  if (stat(name.c_str(), &st) != 0) return errno == ENOENT;
  // A rename would replace a file its owner made read-only, which writing it never did.
  return S_ISREG(st.st_mode) && faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) == 0;
}

bool MoveOver(const std::u16string& from, const std::u16string& to) {
  std::string a, b;
  return ToSystemPath(from, a) && ToSystemPath(to, b) && rename(a.c_str(), b.c_str()) == 0;
}

std::vector<std::u16string> FilesStartingWith(const std::u16string& folder,
                                              const std::u16string& prefix) {
  std::vector<std::u16string> names;
  std::string dirName = ".", start;
  if (!folder.empty() && !ToSystemPath(folder, dirName)) return names;
  if (!ToSystemPath(prefix, start)) return names;
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(dirName.c_str()), closedir);
  if (!dir) return names;
  while (const dirent* e = readdir(dir.get())) {
    if (e->d_type == DT_DIR || std::strncmp(e->d_name, start.c_str(), start.size()) != 0) continue;
    names.push_back(Utf8ToUtf16(e->d_name));
  }
  return names;
}

std::uint32_t CurrentProcessId() {
  return static_cast<std::uint32_t>(getpid());
}

bool ProcessRunning(std::uint32_t id) {
  // A process of another user answers that it may not be signalled: it runs all the same.
  return id != 0 && id <= INT32_MAX && (kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM);
}

// Decodes code page 932 bytes into `out`, which has room for `n` code units: every character of
// the code page, and every replacement, takes at least one byte for its one code unit.
std::size_t DecodeAnsiInto(const unsigned char* p, std::size_t n, char16_t* out) {
  const unsigned char* const end = p + n;
  char16_t* o = out;
  while (p != end && *p < 0x80) *o++ = *p++;
  if (p == end) return n;
  AnsiPairs& pairs = KnownAnsiPairs();
  while (p != end) {
    if (*p < 0x80) {
      *o++ = *p++;
      continue;
    }
    const std::uint32_t e = pairs.At(p, end);
    *o++ = AnsiPairs::Unit(e);
    p += AnsiPairs::Bytes(e);
  }
  return static_cast<std::size_t>(o - out);
}

bool AppendAnsi(std::u16string_view text, std::string& out) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    while (i < n && text[i] < 0x80) out += static_cast<char>(text[i++]);
    if (i >= n) break;
    // Without the code page's converter the text cannot be written as it is.
    Converter& cd = CodePageEncoder();
    if (!cd.valid()) return false;
    iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    // A code unit never takes more than two bytes of the code page.
    const std::size_t at = out.size();
    out.resize(at + 2 * (n - i));
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text.data() + i));
    std::size_t inLeft = (n - i) * sizeof(char16_t);
    char* op = out.data() + at;
    std::size_t outLeft = 2 * (n - i);
    const std::size_t rc = iconv(cd.get(), &in, &inLeft, &op, &outLeft);
    const int err = errno;
    out.resize(static_cast<std::size_t>(op - out.data()));
    i = n - inLeft / sizeof(char16_t);
    if (rc != static_cast<std::size_t>(-1)) break;
    if (err == E2BIG) return false;  // two bytes a unit always suffice: the converter is broken
    // A character the code page cannot hold (a surrogate pair counts as one): substituted.
    out += '?';
    const bool pair = i + 1 < n && text[i] >= 0xD800 && text[i] <= 0xDBFF &&
                      text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    i += pair ? 2 : 1;
  }
  return true;
}

bool FileExists(const std::u16string& path) {
  std::string name;
  if (!ToSystemPath(path, name)) return false;
  struct stat st {};
  return stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool RemoveFile(const std::u16string& path) {
  std::string name;
  if (!ToSystemPath(path, name)) return false;
  return unlink(name.c_str()) == 0;
}

bool SystemEscapeKeyDown() {
  // No system-wide keyboard state to ask here: only a pinned answer can say "down".
  return false;
}

namespace {

// Gives `advice` for the whole pages of `page` bytes that lie inside the `bytes` at p: advice
// applies to whole pages, and the block's first and last may be shared with other memory.
[[maybe_unused]] void AdviseWholePages(void* p, std::size_t bytes, std::uintptr_t page,
                                       int advice) {
  const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(p) + page - 1) & ~(page - 1);
  const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(page - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, advice);
}

}  // namespace

void PreferLargePages(void* p, std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
  AdviseWholePages(p, bytes, std::uintptr_t{2} << 20, MADV_HUGEPAGE);
#else
  (void)p;
  (void)bytes;
#endif
}

void PopulatePages(void* p, std::size_t bytes) {
#if defined(MADV_POPULATE_WRITE)
  // An older kernel refuses the advice; the pages are then filled as they are written.
  AdviseWholePages(p, bytes, static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE)),
                   MADV_POPULATE_WRITE);
#else
  (void)p;
  (void)bytes;
#endif
}

std::u16string ExecutableFileName() {
  try {
    std::string buf(256, '\0');
    for (;;) {
      const ssize_t got = readlink("/proc/self/exe", buf.data(), buf.size());
      if (got < 0) return {};
      if (static_cast<std::size_t>(got) < buf.size()) {
        buf.resize(static_cast<std::size_t>(got));
        return Utf8ToUtf16(buf);
      }
      if (buf.size() > (1u << 20)) return {};
      buf.resize(buf.size() * 2);
    }
  } catch (...) {
    return {};
  }
}

char16_t PathSeparator() {
  return u'/';
}

}  // namespace platform
