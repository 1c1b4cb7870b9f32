// The platform layer on Windows: wide-character calls throughout, so that paths with any
// characters work; the ANSI code page is the system's (CP_ACP), as the host writes its files in it.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>

#include "Utf.h"
#include "platform/Platform.h"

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

// The file passes through one buffer that holds the bytes of the lines not yet handed over, so a
// file of tens of megabytes is never held twice.
class FileStream {
 public:
  bool Open(const std::u16string& path) {
    if (!UsablePath(path)) return false;
    file_ = std::make_unique<Handle>(
        CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file_->valid()) return false;
    // Opening a folder fails without FILE_FLAG_BACKUP_SEMANTICS, but a device or pipe opens:
    // only a disk file is a text file here.
    if (GetFileType(file_->get()) != FILE_TYPE_DISK) return false;
    LARGE_INTEGER bytes;
    if (GetFileSizeEx(file_->get(), &bytes) && bytes.QuadPart > 0)
      fileSize_ = static_cast<std::uint64_t>(bytes.QuadPart);
    capacity_ = kInitial;
    data_.reset(new unsigned char[capacity_]);
    return true;
  }
  // Keeps the pending bytes, makes room and reads once more; false on a read error.
  bool More() {
    if (begin_ > 0) {
      std::memmove(data_.get(), data_.get() + begin_, end_ - begin_);
      end_ -= begin_;
      begin_ = 0;
    }
    if (end_ + 2 >= capacity_) {  // one line longer than the buffer
      const std::size_t bigger = capacity_ * 2;
      std::unique_ptr<unsigned char[]> grown(new unsigned char[bigger]);
      std::memcpy(grown.get(), data_.get(), end_);
      data_ = std::move(grown);
      capacity_ = bigger;
    }
    // Two bytes stay free for the end of a UTF-16 file (see SplitUtf16Lines).
    const std::size_t room = std::min<std::size_t>(capacity_ - 2 - end_, 1u << 30);
    DWORD got = 0;
    if (!ReadFile(file_->get(), data_.get() + end_, static_cast<DWORD>(room), &got, nullptr))
      return false;
    if (got == 0)
      eof_ = true;
    else
      end_ += got;
    return true;
  }
  // The file's size when it was opened (0 when unknown): the reader plans its arrays by it.
  std::uint64_t fileSize() const { return fileSize_; }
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
  std::unique_ptr<Handle> file_;
  std::unique_ptr<unsigned char[]> data_;
  std::size_t capacity_ = 0, begin_ = 0, end_ = 0;
  bool eof_ = false;
  std::uint64_t fileSize_ = 0;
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
// multi-byte character, so lines are cut on the bytes first and decoded one by one.
bool SplitByteLines(FileStream& in, bool utf8, const LineSink& onLine) {
  std::unique_ptr<char16_t[]> buf;
  std::size_t capacity = 0;
  for (;;) {
    const unsigned char* const p = in.begin();
    const unsigned char* const end = in.end();
    const unsigned char* q = p;
    bool ascii = true;
    while (q != end && *q != '\r' && *q != '\n') {
      if (*q >= 0x80) ascii = false;
      ++q;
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
    char16_t* out = LineRoom(buf, capacity, len > 0 ? len : 1);
    std::size_t units;
    if (ascii) {
      for (std::size_t k = 0; k < len; ++k) out[k] = p[k];
      units = len;
    } else if (utf8) {
      units = Utf8ToUtf16Into(std::string_view(reinterpret_cast<const char*>(p), len), out);
    } else {
      units = DecodeAnsiInto(p, len, out);
    }
    onLine(std::u16string_view(out, units));
    if (q == end) return true;
    in.Consume(len + ((*q == '\r' && q + 1 != end && q[1] == '\n') ? 2 : 1));
  }
}

// Lines of UTF-16 in either byte order. An odd byte at the end is one undecodable unit.
bool SplitUtf16Lines(FileStream& in, bool bigEndian, const LineSink& onLine) {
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

bool WriteAll(HANDLE file, const std::string& bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(left, 1u << 30));
    DWORD put = 0;
    if (!WriteFile(file, p, chunk, &put, nullptr) || put == 0) return false;
    p += put;
    left -= put;
  }
  return true;
}

std::atomic<EscapeOverride> gEscapeOverride{EscapeOverride::None};

}  // namespace

bool LoadTextFile(const std::u16string& path, Encoding& encoding, const LineSink& onLine) {
  try {
    FileStream in;
    if (!in.Open(path)) return false;
    while (in.size() < 3 && !in.eof())
      if (!in.More()) return false;
    const unsigned char* p = in.begin();
    const std::size_t size = in.size();
    onLine.FileSize(in.fileSize());
    if (size >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
      encoding = Encoding::Utf8;
      in.Consume(3);
      return SplitByteLines(in, true, onLine);
    }
    if (size >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
      encoding = Encoding::Utf16LE;
      in.Consume(2);
      return SplitUtf16Lines(in, false, onLine);
    }
    if (size >= 2 && p[0] == 0xFE && p[1] == 0xFF) {
      encoding = Encoding::Utf16BE;
      in.Consume(2);
      return SplitUtf16Lines(in, true, onLine);
    }
    encoding = Encoding::Ansi;
    return SplitByteLines(in, false, onLine);
  } catch (...) {
    // Out of memory for an absurdly long line: as unreadable.
    return false;
  }
}

bool LoadTextLines(const std::u16string& path, std::vector<std::u16string>& lines,
                   Encoding& encoding) {
  try {
    std::vector<std::u16string> got;
    const bool ok =
        LoadTextFile(path, encoding, [&](std::u16string_view line) { got.emplace_back(line); });
    if (ok) lines = std::move(got);
    return ok;
  } catch (...) {
    return false;
  }
}

bool SaveTextLines(const std::u16string& path, const std::u16string* lines, std::size_t count,
                   bool utf8) {
  if (lines == nullptr && count > 0) return false;
  if (!UsablePath(path)) return false;
  try {
    // Opened as it is and emptied, rather than created anew: a file made hidden by its owner
    // stays writable, and keeps its attributes and permissions.
    Handle file(CreateFileW(Wide(path), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return false;
    if (GetFileType(file.get()) != FILE_TYPE_DISK || !SetEndOfFile(file.get())) return false;
    constexpr std::size_t kChunk = 1 << 16;
    std::string chunk;
    chunk.reserve(kChunk + 1024);
    if (utf8) chunk = "\xEF\xBB\xBF";
    bool ok = true;
    for (std::size_t k = 0; k < count && ok; ++k) {
      if (utf8)
        AppendUtf16AsUtf8(lines[k], chunk);
      else
        ok = AppendAnsi(lines[k], chunk);
      chunk += "\r\n";
      if (ok && chunk.size() >= kChunk) {
        ok = WriteAll(file.get(), chunk);
        chunk.clear();
      }
    }
    if (ok) ok = WriteAll(file.get(), chunk);
    // A full disk or a network file can report its failure only at close.
    if (!file.Close()) ok = false;
    return ok;
  } catch (...) {
    return false;
  }
}

std::u16string AnsiToUtf16(std::string_view bytes) {
  try {
    std::u16string out(bytes.size(), u'\0');
    out.resize(DecodeAnsiInto(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                              out.data()));
    return out;
  } catch (...) {
    return {};
  }
}

std::string Utf16ToAnsi(std::u16string_view text) {
  try {
    std::string out;
    out.reserve(text.size());
    if (!AppendAnsi(text, out)) return {};
    return out;
  } catch (...) {
    return {};
  }
}

bool FileExists(const std::u16string& path) {
  if (!UsablePath(path)) return false;
  const DWORD attr = GetFileAttributesW(Wide(path));
  if (attr == INVALID_FILE_ATTRIBUTES) return false;
  if (!(attr & FILE_ATTRIBUTE_REPARSE_POINT)) return !(attr & FILE_ATTRIBUTE_DIRECTORY);
  // A symbolic link or junction answers for itself; what counts is what it points to, and
  // opening it follows it (a dangling link does not open).
  Handle target(CreateFileW(Wide(path), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!target.valid()) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(target.get(), &info)) return false;
  return !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool RemoveFile(const std::u16string& path) {
  if (!UsablePath(path)) return false;
  return DeleteFileW(Wide(path)) != 0;
}

bool EscapeKeyDown() {
  switch (gEscapeOverride.load()) {
    case EscapeOverride::Up:
      return false;
    case EscapeOverride::Down:
      return true;
    case EscapeOverride::None:
      break;
  }
  return (static_cast<unsigned short>(GetAsyncKeyState(VK_ESCAPE)) & 0x8000u) != 0;
}

void SetEscapeOverride(EscapeOverride state) {
  gEscapeOverride.store(state);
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
