// Arbitrary bytes as the host's exchange file (byte-order marks included): read it, write the
// whole store back both ways, with the stored attributes and with overrides, and save.
//
// Checked besides the sanitizers: the saved file holds exactly the buffered lines (one CR LF
// each, "hq" for an empty buffer, a UTF-8 byte-order mark exactly when the input was UTF-8),
// and the Escape key held during a re-emission leaves at most the closing layer commands.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzFolder.h"
#include "JwwGaibu.h"
#include "platform/Platform.h"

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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string in = FuzzPath("JWC_TEMP.TXT");
  static const std::string out = FuzzPath("out.txt");
  WriteBytes(in, data, size);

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
