// Arbitrary bytes as the host's exchange file (byte-order marks included): read it, write the
// whole store back both ways, with the stored attributes and with overrides, and save.
//
// Checked besides the sanitizers: the saved file holds exactly the buffered lines (one CR LF
// each, "hq" for an empty buffer, a UTF-8 byte-order mark exactly when the input was UTF-8);
// the Escape key held during a re-emission leaves at most the closing layer commands; and what
// S_EntAll writes is a fixed point: read back and written again, its entity lines come out byte
// for byte the same (whatever the reader made of the input, the tool's own commands must read
// as they mean). Attribute lines are left out of that comparison: those of an entity whose
// geometry is dropped as degenerate are written all the same, and vanish on the second pass.
// So are files with dimensions: the host takes a dimension's text from the line after "cs",
// which is not how its own exchange records carry one, so they do not read back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzFolder.h"
#include "JwwGaibu.h"
#include "Platform.h"

namespace {

// Overrides worth trying: the stored value, every kind of boundary, colour 10 (RGB solids).
constexpr int kOverrides[16] = {-1, -1, -1, -1,    0,   1,   9,          10,
                                15, 16, -2, 30001, 101, 256, 2147483647, -2147483647 - 1};

std::uint32_t Hash(const std::uint8_t* d, std::size_t n) {
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < n; ++i) h = (h ^ d[i]) * 16777619u;
  return h;
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

void CheckSaved(const TJGdata& jg, const std::string& path) {
  bool found = false;
  const std::string bytes = ReadBytes(path, found);
  if (!found) Fail("SaveTempFile wrote no file in a writable folder");
  const bool bom = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
  if (bom != jg.MojiCode) Fail("byte-order mark does not follow MojiCode");
  std::size_t lines = 0;
  for (std::size_t p = bytes.find("\r\n"); p != std::string::npos; p = bytes.find("\r\n", p + 2)) {
    ++lines;
  }
  const std::size_t want = jg.t_MemN > 0 ? static_cast<std::size_t>(jg.t_MemN) : 1;
  if (lines != want || bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0) {
    Fail("saved " + std::to_string(lines) + " lines for a buffer of " + std::to_string(want));
  }
  if (jg.t_MemN == 0 && bytes.substr(bom ? 3 : 0) != "hq\r\n") Fail("empty buffer not saved as hq");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::SetEscapeOverride(platform::EscapeOverride::Up);
  return 0;
}

bool IsAttributeLine(std::string_view line) {
  for (std::string_view k : {"lg", "ly", "lc", "lt", "lw", "cn", "cc", "pn", "z"}) {
    if (line.substr(0, k.size()) == k) {
      // "cn" and "cc" are also text keywords; as such they are followed by a blank.
      return !(k.size() == 2 && k[0] == 'c' && line.size() > 2 && line[2] == ' ');
    }
  }
  return false;
}

// The lines of a saved file other than attribute commands; `dimension` tells that one of them
// opens a dimension.
std::string EntityLines(const std::string& file, bool& dimension) {
  std::string kept;
  dimension = false;
  for (std::size_t p = file.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0; p < file.size();) {
    std::size_t e = file.find("\r\n", p);
    if (e == std::string::npos) e = file.size();
    const std::string_view line(file.data() + p, e - p);
    if (line == "msg") dimension = true;
    if (!IsAttributeLine(line)) {
      kept += line;
      kept += '\n';
    }
    p = e + 2;
  }
  return kept;
}

// Reads `from`, writes the whole store with its own attributes to `to`, gives the bytes.
std::string ReadAndWriteBack(const std::string& from, const std::string& to) {
  TJGdata jg;
  jg.OpenTempFile(AsciiToU16(from));
  jg.S_Init();
  jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  RemoveIfThere(to);
  jg.SaveTempFile(AsciiToU16(to));
  bool found = false;
  return ReadBytes(to, found);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string in = FuzzPath("JWC_TEMP.TXT");
  static const std::string out = FuzzPath("out.txt");
  static const std::string again = FuzzPath("again.txt");
  WriteBytes(in, data, size);

  bool dimension = false;
  const std::string written = EntityLines(ReadAndWriteBack(in, out), dimension);
  if (!dimension && written != EntityLines(ReadAndWriteBack(out, again), dimension)) {
    Fail("S_EntAll's output does not read back as itself: compare " + out + " and " + again);
  }

  TJGdata jg;
  jg.OpenTempFile(AsciiToU16(in));
  jg.S_Init();
  jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);

  const std::uint32_t h = Hash(data, size);
  int a[8];
  for (int i = 0; i < 7; ++i) a[i] = kOverrides[(h >> (4 * i)) & 15];
  a[7] = static_cast<int>(h);
  jg.S_EntAllp(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);

  RemoveIfThere(out);
  jg.SaveTempFile(AsciiToU16(out));
  CheckSaved(jg, out);

  // Escape held: the buffer is emptied before anything of the store is written.
  if ((h >> 28) == 0xF && jg.EntN > 0) {
    platform::SetEscapeOverride(platform::EscapeOverride::Down);
    jg.S_EntAll(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    const int afterAll = jg.t_MemN;
    jg.SendMem(u"h#");
    jg.S_EntAllp(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    platform::SetEscapeOverride(platform::EscapeOverride::Up);
    if (afterAll > 2 || jg.t_MemN > 2) Fail("Escape did not empty the buffer");
  }
  return 0;
}
