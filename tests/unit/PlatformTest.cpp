/*
 * Checks the platform layer's text file loading and saving, file tests, code page conversion,
 * program path and Escape override against real files and exact bytes. The file tests share a
 * fixture that gives each one its own temporary folder: they write raw bytes or save lines there,
 * then compare what comes back, or the folder's whole content, with what is expected. Several
 * POSIX tests change state of the whole process, such as resource limits, a signal handler or
 * descriptor 0. They keep results in plain variables and restore that state before checking them,
 * so that a failed check cannot leave it changed.
 */
#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Platform.h"
#include "TempFolder.h"
#include "Utf.h"

namespace {

using platform::Encoding;

std::string Hex(std::u16string_view s) {
  std::string out;
  char buf[8];
  for (const char16_t c : s) {
    // Four digits, a blank and the closing NUL take 6 of the 8 bytes, since a UTF-16 unit is at
    // most FFFF.
    std::snprintf(buf, sizeof buf, "%04X ", static_cast<unsigned>(c));
    out += buf;
  }
  return out;
}

// The brackets keep no lines apart from one empty line: the first gives "", the second "[]".
std::string Show(const std::vector<std::u16string>& lines) {
  std::string out;
  for (const auto& l : lines) out.append("[").append(Hex(l)).append("]");
  return out;
}

// Splits each unit into two bytes and adds no mark, so callers put their own in front. U+65E5
// gives E5 65 in little-endian order and 65 E5 in big-endian; a surrogate pair goes out as two
// units, the high one first.
std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
  std::string out;
  for (const char16_t c : text) {
    const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  }
  return out;
}

// A single byte 0x80 is no character of code page 932; Windows' own table maps it to U+0080.
#ifdef _WIN32
const std::u16string kAnsi80 = u"\u0080";
#else
const std::u16string kAnsi80 = u"\uFFFD";
#endif

class PlatformFiles : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test works with an empty folder
  // name.
  void SetUp() override {
    dir_ = NewTempFolder("platform").string();
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Joins in UTF-8; a name may hold a subfolder ("real/b.txt"), which must already exist before
  // something is written there.
  std::string Native(const std::string& name) const { return dir_ + "/" + name; }
  std::u16string Path(const std::string& name) const { return Utf8ToUtf16(Native(name)); }
  void Write(const std::string& name, const std::string& bytes) const {
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be loaded at once. Binary mode keeps "\r\n" and lone CRs as they are given.
    std::ofstream(std::filesystem::u8path(Native(name)), std::ios::binary) << bytes;
  }
  // A missing file reads as an empty string too, so a test that expects "" must also check that
  // the file exists.
  std::string Read(const std::string& name) const {
    std::ifstream in(std::filesystem::u8path(Native(name)), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Loads through the line sink, as the reader does.
  bool Load(const std::string& name, std::vector<std::u16string>& lines, Encoding& enc) const {
    lines.clear();
    // The sink copies each line into its own string, so the views need not outlive the call that
    // hands them over.
    return platform::LoadTextFile(Path(name), enc,
                                  [&](std::u16string_view l) { lines.emplace_back(l); });
  }

  std::string dir_;
};

// The bytes are a std::string and not a C string, because UTF-16 text and some ANSI cases hold
// zero bytes.
struct LoadCase {
  const char* what;
  std::string bytes;
  Encoding encoding;
  std::vector<std::u16string> lines;
};

TEST_F(PlatformFiles, LoadDetectsEncodingAndCutsLines) {
  const std::string bomLE = "\xFF\xFE", bomBE = "\xFE\xFF", bom8 = "\xEF\xBB\xBF";
  // The length is given because a construction from the bare pointer would stop at the NUL and
  // leave only "a".
  const std::u16string nulLine(u"a\0b", 3);
  // A line end closes a line and opens none, so "a\r\n" is one line and an empty file has none. In
  // "\r\r\n" the first CR ends one line and the CR LF pair a second, while "\n\r" is two separate
  // ends. A byte left without its partner at the end of UTF-16 text becomes U+FFFD.
  const LoadCase cases[] = {
      {"empty file", "", Encoding::Ansi, {}},
      {"UTF-8 mark only", bom8, Encoding::Utf8, {}},
      {"UTF-16 LE mark only", bomLE, Encoding::Utf16LE, {}},
      {"UTF-16 BE mark only", bomBE, Encoding::Utf16BE, {}},
      {"no final line end", "a", Encoding::Ansi, {u"a"}},
      {"final line end", "a\r\n", Encoding::Ansi, {u"a"}},
      {"one line end", "\n", Encoding::Ansi, {u""}},
      {"empty lines", "\r\n\r\n", Encoding::Ansi, {u"", u""}},
      {"mixed ends", "a\r\nb\rc\nd", Encoding::Ansi, {u"a", u"b", u"c", u"d"}},
      {"CR CR LF", "\r\r\n", Encoding::Ansi, {u"", u""}},
      {"LF CR", "\n\r", Encoding::Ansi, {u"", u""}},
      {"lone CR at the end", "a\r", Encoding::Ansi, {u"a"}},
      {"UTF-8",
       bom8 + "\xE6\x97\xA5\xE6\x9C\xAC\r\n\xEF\xBD\xB1 x\n",
       Encoding::Utf8,
       {u"日本", u"ｱ x"}},
      {"UTF-8 mark not in the first line", bom8 + "hk 0", Encoding::Utf8, {u"hk 0"}},
      {"UTF-8 invalid",
       bom8 + "\xE6\x97"
              "A\r\n\xFF",
       Encoding::Utf8,
       {u"\uFFFDA", u"\uFFFD"}},
      {"UTF-16 LE",
       bomLE + Utf16Bytes(u"日本\r\nx\ry\n", false),
       Encoding::Utf16LE,
       {u"日本", u"x", u"y"}},
      {"UTF-16 BE",
       bomBE + Utf16Bytes(u"日本\r\nx\n\n\U0001F600", true),
       Encoding::Utf16BE,
       {u"日本", u"x", u"", u"\U0001F600"}},
      {"UTF-16 odd byte", bomLE + Utf16Bytes(u"A", false) + "B", Encoding::Utf16LE, {u"A\uFFFD"}},
      {"UTF-16 odd byte alone",
       bomBE + Utf16Bytes(u"A\r\n", true) + "B",
       Encoding::Utf16BE,
       {u"A", u"\uFFFD"}},
      {"UTF-16 NUL unit", bomLE + Utf16Bytes(nulLine, false), Encoding::Utf16LE, {nulLine}},
      {"ANSI NUL byte", std::string("a\0b\n", 4), Encoding::Ansi, {nulLine}},
      {"Shift-JIS",
       "\x93\xFA\x96\x7B\x8C\xEA\r\n\xB1\xB2\xB3\xDF\r\nabc\x82\xA0",
       Encoding::Ansi,
       {u"日本語", u"ｱｲｳﾟ", u"abcあ"}},
      // Trail bytes that are ASCII backslash and letters stay inside their character.
      {"Shift-JIS ASCII trail bytes",
       "\x95\x5C\x8E\xA6\x83\x5C\x83\x41",
       Encoding::Ansi,
       {u"表示ソア"}},
      {"code page 932 extras", "\x87\x40\x81\x60\xFA\x40\x5C\x7E", Encoding::Ansi, {u"①～ⅰ\\~"}},
      {"invalid ANSI bytes",
       "\x80"
       "A\xFF\x81 B\r\nC\x82\r\n\x82",
       Encoding::Ansi,
       {kAnsi80 + u"A\uFFFD\uFFFD B", u"C\uFFFD", u"\uFFFD"}},
      {"half a mark is ANSI", "\xFF", Encoding::Ansi, {u"\uFFFD"}},
  };
  for (const auto& c : cases) {
    Write("case.txt", c.bytes);
    std::vector<std::u16string> lines;
    // Starts from an encoding other than the expected one, so a load that never sets it is caught.
    Encoding enc = Encoding::Utf16BE;
    if (c.encoding == Encoding::Utf16BE) enc = Encoding::Ansi;
    ASSERT_TRUE(Load("case.txt", lines, enc)) << c.what;
    EXPECT_EQ(enc, c.encoding) << c.what;
    // Compared as text of hex units, so a failure shows the exact characters, even unprintable
    // ones or look-alikes.
    EXPECT_EQ(Show(lines), Show(c.lines)) << c.what;
  }
}

TEST_F(PlatformFiles, LoadFailsOnMissingFilesAndFolders) {
  std::filesystem::create_directory(Native("sub"));
  // The NUL case below needs this file: a name cut at its NUL would open it and succeed.
  Write("there.txt", "x");
  for (const std::u16string& path :
       {Path("missing.txt"), Path("sub"), Path("missing/there.txt"), std::u16string(),
        // A NUL in the name must not cut it down to the name of another file.
        Path("there.txt") + u'\0' + u"x",
        // A regular file whose first read fails (the memory at address 0).
        std::u16string(u"/proc/self/mem")}) {
    // A failed load must hand over no line at all, not merely return false after some.
    bool called = false;
    Encoding enc = Encoding::Ansi;
    EXPECT_FALSE(platform::LoadTextFile(path, enc, [&](std::u16string_view) { called = true; }))
        << Utf16ToUtf8(path);
    EXPECT_FALSE(called);
  }
  // The list starts filled to show that a failed load leaves the caller's lines alone.
  std::vector<std::u16string> lines{u"kept"};
  Encoding enc = Encoding::Ansi;
  EXPECT_FALSE(platform::LoadTextLines(Path("missing.txt"), lines, enc));
  EXPECT_EQ(lines, std::vector<std::u16string>{u"kept"});
}

TEST_F(PlatformFiles, LinesAcrossTheReadBuffer) {
  // Line ends around the reader's 256 KiB refill and a line far longer than the buffer.
  for (std::size_t n = 262136; n <= 262146; ++n) {
    // The CR stands at byte n. With n = 262143 it is the last byte of the first 262144 and its LF
    // is the first byte after them; the pair must still count as one line end, or a fourth, empty
    // line would appear.
    Write("long.txt", std::string(n, 'a') + "\r\nb\rc");
    std::vector<std::u16string> lines;
    Encoding enc;
    ASSERT_TRUE(Load("long.txt", lines, enc));
    ASSERT_EQ(lines.size(), 3u) << n;
    EXPECT_EQ(lines[0], std::u16string(n, u'a')) << n;
    EXPECT_EQ(lines[1], u"b");
    EXPECT_EQ(lines[2], u"c");
  }
  // The same in UTF-16, where the CR starts at byte 2 + 2n, the mark included: n = 131070 puts it
  // in the last two of the first 262144 bytes, and n = 131071 right behind them. The extra byte at
  // the end has no partner and must come out as U+FFFD after the "c".
  for (std::size_t n = 131066; n <= 131074; ++n) {
    Write("long16.txt",
          "\xFF\xFE" + Utf16Bytes(std::u16string(n, u'a') + u"\r\nb\rc", false) + "\x01");
    std::vector<std::u16string> lines;
    Encoding enc;
    ASSERT_TRUE(Load("long16.txt", lines, enc));
    ASSERT_EQ(lines.size(), 3u) << n;
    EXPECT_EQ(lines[0], std::u16string(n, u'a')) << n;
    EXPECT_EQ(lines[1], u"b");
    EXPECT_EQ(lines[2], u"c\uFFFD");
  }
  // A UTF-16 file refilled once, whose last unit is a CR: nothing behind it is read, not even
  // what the buffer still holds from before the refill (line ends all of it).
  for (const bool bigEndian : {false, true}) {
    // Mark, line feeds and "z" take 2 + 2 * 131071 = 262144 bytes, so the CR alone is left for the
    // refill. A look at the next unit for an LF would meet an old line feed there.
    Write("cr16.txt", (bigEndian ? "\xFE\xFF" : "\xFF\xFE") +
                          Utf16Bytes(std::u16string(131070, u'\n') + u"z\r", bigEndian));
    std::vector<std::u16string> lines;
    Encoding enc;
    ASSERT_TRUE(Load("cr16.txt", lines, enc));
    // 131070 empty lines and the "z"; the CR ends that line and adds none.
    ASSERT_EQ(lines.size(), 131071u) << bigEndian;
    EXPECT_EQ(lines.back(), u"z") << bigEndian;
  }
  // Both lines are longer than eleven buffers of 256 KiB, so each has to be put together over many
  // refills.
  const std::string huge(3'000'000, 'z');
  Write("huge.txt", "\xEF\xBB\xBF" + huge + "\n\xE6\x97\xA5" + huge);
  std::vector<std::u16string> lines;
  Encoding enc;
  ASSERT_TRUE(Load("huge.txt", lines, enc));
  ASSERT_EQ(lines.size(), 2u);
  // Widening byte by byte is right only because the text is plain ASCII.
  const std::u16string wide(huge.begin(), huge.end());
  EXPECT_EQ(lines[0], wide);
  EXPECT_EQ(lines[1].substr(0, 1), u"日");
  EXPECT_EQ(lines[1].substr(1), wide);
}

// Lines of random characters from ASCII, kana, kanji and half-width katakana.
std::vector<std::u16string> RandomLines(std::mt19937& rng, int count) {
  // Characters are picked unit by unit, so each must be a single UTF-16 unit. Each must also exist
  // in code page 932, or the ANSI round trip would give "?", and none may be a line end, which
  // would cut the line. The second byte of "表" and "ソ" there is 5C, the backslash.
  const std::u16string pool = u"abcXYZ019 .-$\"=\\~\tあいうアイウ日本語表示ソ①ｱｲｳﾟ｡\u3000";
  // Both bounds are inclusive, hence size - 1. A length of 0 is wanted: empty lines must survive
  // the round trip too.
  std::uniform_int_distribution<int> len(0, 120), pick(0, static_cast<int>(pool.size()) - 1);
  std::vector<std::u16string> lines(static_cast<std::size_t>(count));
  for (auto& l : lines) {
    const int n = len(rng);
    for (int k = 0; k < n; ++k) l += pool[static_cast<std::size_t>(pick(rng))];
  }
  return lines;
}

TEST_F(PlatformFiles, SaveAndLoadRoundTripInBothEncodings) {
  // The fixed seed gives the same lines on each run, so a failure can be repeated.
  std::mt19937 rng(42);
  const std::vector<std::u16string> lines = RandomLines(rng, 20000);  // about 1.5 MB
  for (const bool utf8 : {true, false}) {
    // The second pass saves over the file of the first, so the ANSI save also has to get rid of
    // the UTF-8 mark.
    ASSERT_TRUE(platform::SaveTextLines(Path("out.txt"), lines.data(), lines.size(), utf8));
    std::vector<std::u16string> back;
    Encoding enc;
    ASSERT_TRUE(platform::LoadTextLines(Path("out.txt"), back, enc));
    EXPECT_EQ(enc, utf8 ? Encoding::Utf8 : Encoding::Ansi);
    // Must stop the test on a mismatch, since the loop below indexes both lists by the same
    // number.
    ASSERT_EQ(back.size(), lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) ASSERT_EQ(back[k], lines[k]) << k;
  }
}

TEST_F(PlatformFiles, SaveWritesExactBytes) {
  const std::u16string lines[] = {u"hk 0", u"日本ｱ", u""};
  ASSERT_TRUE(platform::SaveTextLines(Path("u.txt"), lines, 3, true));
  // Each line gets its own CR LF, the empty last one too, which is why the text ends in two of
  // them. The mark stands once, at the very start.
  EXPECT_EQ(Read("u.txt"), "\xEF\xBB\xBFhk 0\r\n\xE6\x97\xA5\xE6\x9C\xAC\xEF\xBD\xB1\r\n\r\n");
  ASSERT_TRUE(platform::SaveTextLines(Path("a.txt"), lines, 3, false));
  EXPECT_EQ(Read("a.txt"), "hk 0\r\n\x93\xFA\x96\x7B\xB1\r\n\r\n");

  // Nothing to write still makes the file: with its mark alone, or empty.
  ASSERT_TRUE(platform::SaveTextLines(Path("u.txt"), nullptr, 0, true));
  EXPECT_EQ(Read("u.txt"), "\xEF\xBB\xBF");
  ASSERT_TRUE(platform::SaveTextLines(Path("a.txt"), nullptr, 0, false));
  EXPECT_EQ(Read("a.txt"), "");
  // Needed because Read gives "" for a missing file as well.
  EXPECT_TRUE(std::filesystem::exists(Native("a.txt")));
}

TEST_F(PlatformFiles, SaveSubstitutesWhatTheEncodingCannotHold) {
  // One "?" per character the code page lacks; a surrogate pair is one character. Windows
  // writes its nearest look-alike where its table has one ("e" for "é").
  const std::u16string ansi[] = {
      u"a\u00E9b\U0001F600c\xD800"
      "d\u20AC\xDC00"
      "\uFF71\U000103FF"  // the highest low surrogate, behind a unit above all surrogates
      "\xD800\uFF71"};    // a high surrogate before a unit above all surrogates: no pair
  ASSERT_TRUE(platform::SaveTextLines(Path("a.txt"), ansi, 1, false));
#ifdef _WIN32
  EXPECT_EQ(Read("a.txt"), "aeb?c?d??\xB1??\xB1\r\n");
#else
  // In order: "é" gives ?, the pair after "b" a single ?, the lone D800 after "c" ?, the euro sign
  // and the lone DC00 after "d" one ? each. Then U+FF71 is B1, the pair U+103FF is ?, the last
  // lone D800 is ? and U+FF71 is B1 again.
  EXPECT_EQ(Read("a.txt"), "a?b?c?d??\xB1??\xB1\r\n");
#endif
  const std::u16string utf8[] = {u"x\xD800y"};
  ASSERT_TRUE(platform::SaveTextLines(Path("u.txt"), utf8, 1, true));
  // UTF-8 has no form for a lone surrogate, so U+FFFD (EF BF BD) is written in its place and the
  // text around it stays.
  EXPECT_EQ(Read("u.txt"), "\xEF\xBB\xBFx\xEF\xBF\xBDy\r\n");
}

TEST_F(PlatformFiles, SaveReplacesAndFailsWhereItCannotWrite) {
  // Far longer than the new content, so a save that wrote over the start without cutting the rest
  // would leave x's behind.
  Write("old.txt", std::string(10000, 'x'));
  const std::u16string one[] = {u"new"};
  ASSERT_TRUE(platform::SaveTextLines(Path("old.txt"), one, 1, false));
  EXPECT_EQ(Read("old.txt"), "new\r\n");

  std::filesystem::create_directory(Native("sub"));
  EXPECT_FALSE(platform::SaveTextLines(Path("sub"), one, 1, true));
  EXPECT_TRUE(std::filesystem::is_directory(Native("sub")));
  EXPECT_FALSE(platform::SaveTextLines(Path("missing/x.txt"), one, 1, false));
  EXPECT_FALSE(platform::SaveTextLines(u"", one, 1, false));
  // A null array is accepted only with a count of 0; with a count of 1 the save is refused before
  // a file appears.
  EXPECT_FALSE(platform::SaveTextLines(Path("none.txt"), nullptr, 1, false));
  EXPECT_FALSE(std::filesystem::exists(Native("none.txt")));
  // Cut at its NUL the name would be "n.txt", so the next check makes sure that no such file was
  // made.
  EXPECT_FALSE(platform::SaveTextLines(Path("n.txt") + u'\0', one, 1, false));
  EXPECT_FALSE(std::filesystem::exists(Native("n.txt")));
  // An unpaired surrogate would name another file (U+FFFD): refused, whatever follows it.
  for (const std::u16string tail : {u"\xD83D", u"\xD83Dx", u"\xD83D\uFF71", u"\xDE00", u"\xDFFF"})
    EXPECT_FALSE(platform::SaveTextLines(Path("s") + tail, one, 1, false)) << Hex(tail);
}

TEST_F(PlatformFiles, SaveFailsOnAFullDevice) {
  // Opening this Linux device works but each write to it fails for lack of space, which tests
  // write errors apart from open errors.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const std::vector<std::u16string> lines(1000, u"line");
  EXPECT_FALSE(platform::SaveTextLines(u"/dev/full", lines.data(), lines.size(), true));
  // Output this short may sit in a buffer until the file is flushed or closed, so a failure that
  // shows only then must be reported too.
  EXPECT_FALSE(platform::SaveTextLines(u"/dev/full", lines.data(), 1, false));
}

#if !defined(_WIN32)
// POSIX only: permission bits, symbolic links, processes and file-size limits as POSIX has them.

// What a folder holds: each name with its kind and content ("dir" for a folder, "-> X" for a
// link to X), to show that nothing beyond the expected changed.
std::map<std::string, std::string> Contents(const std::string& dir) {
  // Looks at one level only; what a subfolder holds needs a call of its own.
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    // Asked first because is_directory follows links: a link to a folder would otherwise be listed
    // as "dir".
    if (e.is_symlink()) {
      out[name] = "-> " + std::filesystem::read_symlink(e.path()).string();
    } else if (e.is_directory()) {
      out[name] = "dir";
    } else {
      std::ifstream in(e.path(), std::ios::binary);
      out[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
  }
  return out;
}

TEST_F(PlatformFiles, SaveKeepsPermissionsAndLinks) {
  const std::u16string one[] = {u"new"};
  Write("a.txt", "old");
  // An unusual mode, which a newly made file would not get by default under a common umask such as
  // 022 (that gives 0644). It survives only if the save carries it over.
  ASSERT_EQ(chmod(Native("a.txt").c_str(), 0604), 0);
  ASSERT_TRUE(platform::SaveTextLines(Path("a.txt"), one, 1, false));
  struct stat st {};
  ASSERT_EQ(stat(Native("a.txt").c_str(), &st), 0);
  // The mask drops the file type bits, which st_mode holds as well.
  EXPECT_EQ(st.st_mode & 07777, 0604u);

  // A link stays and leads to the new content, one that leads nowhere yet too.
  std::filesystem::create_directory(Native("real"));
  Write("real/b.txt", "old");
  // A relative target is resolved from the folder the link is in, not from the current one, so a
  // save has to follow it from there.
  std::filesystem::create_symlink("real/b.txt", Native("link"));
  std::filesystem::create_symlink("real/gone.txt", Native("dangling"));
  ASSERT_TRUE(platform::SaveTextLines(Path("link"), one, 1, false));
  ASSERT_TRUE(platform::SaveTextLines(Path("dangling"), one, 1, false));
  // Comparing the whole folder also catches a link replaced by a plain file and a temporary left
  // behind.
  EXPECT_EQ(Contents(dir_), (std::map<std::string, std::string>{{"a.txt", "new\r\n"},
                                                                {"dangling", "-> real/gone.txt"},
                                                                {"link", "-> real/b.txt"},
                                                                {"real", "dir"}}));
  EXPECT_EQ(Contents(Native("real")),
            (std::map<std::string, std::string>{{"b.txt", "new\r\n"}, {"gone.txt", "new\r\n"}}));
}

TEST_F(PlatformFiles, AFailedSaveLeavesTheOldFileAndNoTemporary) {
  Write("a.txt", "the old file\r\n");
  // 35 characters and a CR LF make 37 bytes a line, so 2000 lines and the mark need 74003 bytes,
  // far over the limit of 4096.
  const std::vector<std::u16string> lines(2000, u"a longer line than the limit allows");
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit small = old;
  // Only the soft limit is lowered; the hard one stays, so the old value can be set again without
  // privileges.
  small.rlim_cur = 4096;
  // By default this signal ends the process when a write passes the limit. Ignored, it lets the
  // write fail with an error that the save can report.
  void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved = platform::SaveTextLines(Path("a.txt"), lines.data(), lines.size(), true);
  // Restored before the checks, because the limit would also hit files the test program writes
  // itself, such as a report.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved);
  EXPECT_EQ(Contents(dir_), (std::map<std::string, std::string>{{"a.txt", "the old file\r\n"}}));
}

TEST_F(PlatformFiles, LeftTemporariesAreRemovedOnlyWhenOursAndTheirProcessIsGone) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // _exit skips the exit handlers and the flush of output buffers that the child inherited, which
  // would otherwise run or print twice.
  if (child == 0) _exit(0);
  // Waiting also reaps the child. Until then it stays a zombie whose process number still counts
  // as in use.
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  // The parent's number stands for another process that is still running.
  const std::string gone = std::to_string(child), self = std::to_string(getpid()),
                    running = std::to_string(getppid());
  // A leftover with the number of the calling process goes too, although that process is alive.
  const std::string removed[] = {"JWC_TEMP.TXT.w326-" + gone + ".tmp",
                                 "JWC_TEMP.TXT.w326-" + self + ".tmp"};
  // Each name misses one condition: no suffix at all, a running process, text after ".tmp" or
  // after the number, no number, one too large for a 32-bit process number, capitals in the
  // ending, or the temporary of another file.
  const std::string kept[] = {"JWC_TEMP.TXT",
                              "JWC_TEMP.TXT.w326-" + running + ".tmp",
                              "JWC_TEMP.TXT.w326-" + gone + ".tmp.bak",
                              "JWC_TEMP.TXT.w326-" + gone + "x.tmp",
                              "JWC_TEMP.TXT.w326-.tmp",
                              "JWC_TEMP.TXT.w326-99999999999.tmp",
                              "JWC_TEMP.TXT.w326-" + gone + ".TMP",
                              "JWC_TEMP.TX.w326-" + gone + ".tmp",
                              "w326.dat.w326-" + gone + ".tmp"};
  for (const std::string& name : removed) Write(name, "x");
  for (const std::string& name : kept) Write(name, "x");
  // A folder whose name fits the pattern must stay as well.
  std::filesystem::create_directory(Native("JWC_TEMP.TXT.w326-1.tmp"));
  platform::RemoveLeftTemporaries(Path("JWC_TEMP.TXT"));
  std::map<std::string, std::string> want{{"JWC_TEMP.TXT.w326-1.tmp", "dir"}};
  for (const std::string& name : kept) want[name] = "x";
  EXPECT_EQ(Contents(dir_), want);
}
// Every file opened is closed again, read or saved, done or failed; also descriptor 0, which a
// tool started without standard input gets for its first file.
TEST_F(PlatformFiles, EveryDescriptorIsClosedAgain) {
  Write("a.txt", "line\r\n");
  std::filesystem::create_directory(Native("sub"));
  // Listing the folder takes a descriptor of its own, which is counted each time and so cancels
  // out when two counts are compared.
  auto open = [] {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
  };
  const std::u16string one[] = {u"x"};
  const int in = dup(0);
  ASSERT_GE(in, 0);
  // POSIX hands out the lowest free descriptor, so from here on the next file opened gets 0. Code
  // that takes 0 for "not open" would never close it.
  close(0);
  const std::size_t before = open();
  Encoding enc;
  const bool loaded = platform::LoadTextFile(Path("a.txt"), enc, [](std::u16string_view) {});
  const bool folderLoaded = platform::LoadTextFile(Path("sub"), enc, [](std::u16string_view) {});
  const bool failedRead =
      platform::LoadTextFile(u"/proc/self/mem", enc, [](std::u16string_view) {});
  errno = EEXIST;  // as an earlier call may have left it; the old file is replaced
  const bool saved = platform::SaveTextLines(Path("a.txt"), one, 1, true);
  const bool folderSaved = platform::SaveTextLines(Path("sub"), one, 1, true);
  // F_GETFD fails on a descriptor that is not open, so -1 means that 0 was given back.
  const bool zeroFree = fcntl(0, F_GETFD) == -1;
  const std::size_t after = open();
  // Standard input is put back before the first check, and the spare copy is closed after it.
  dup2(in, 0);
  close(in);
  EXPECT_TRUE(loaded);
  EXPECT_FALSE(folderLoaded);
  EXPECT_FALSE(failedRead);
  EXPECT_TRUE(saved);
  EXPECT_FALSE(folderSaved);
  EXPECT_TRUE(zeroFree);
  EXPECT_EQ(after, before);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
// Used as a value here and not joined to the #elif above, because a preprocessor without
// __has_feature could not parse the call even behind a false defined().
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

// Out of memory for one absurdly long line, loading or saving, is a failure and never reported
// as done. A limit on the address space just above what the process holds makes it happen.
TEST_F(PlatformFiles, RunningOutOfMemoryFails) {
  if (kAddressSanitizer) GTEST_SKIP() << "the sanitizer's shadow memory needs the address space";
  // 25165824 characters: 24 MiB as bytes and 48 MiB as UTF-16, both well above the 8 MiB left free
  // below.
  const std::size_t n = 24u << 20;
  Write("long.txt", std::string(n, 'a'));
  // Built before the limit is set, so its memory is already part of what the process holds.
  const std::u16string line(n, u'a');
  long pages = 0;
  // The first number in statm is the size of the whole address space in pages, the same quantity
  // that RLIMIT_AS bounds.
  std::ifstream("/proc/self/statm") >> pages;
  if (pages <= 0) GTEST_SKIP() << "no /proc/self/statm";
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &old), 0);
  struct rlimit tight = old;
  tight.rlim_cur =
      static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (8u << 20);
  // If a lower limit is already in force, setting this one would raise it instead of tightening
  // it.
  if (old.rlim_cur != RLIM_INFINITY && old.rlim_cur < tight.rlim_cur) GTEST_SKIP();
  Encoding enc;
  ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
  const bool loaded = platform::LoadTextFile(Path("long.txt"), enc, [](std::u16string_view) {});
  const bool saved = platform::SaveTextLines(Path("out.txt"), &line, 1, true);
  // The limit goes before the checks, which may need memory themselves to build a failure message.
  setrlimit(RLIMIT_AS, &old);
  EXPECT_FALSE(loaded);
  EXPECT_FALSE(saved);
  // With the memory back, both go through.
  std::size_t got = 0;
  EXPECT_TRUE(platform::LoadTextFile(Path("long.txt"), enc,
                                     [&](std::u16string_view l) { got = l.size(); }));
  // The same file and line now work, so the failures above came from the limit and not from the
  // data.
  EXPECT_EQ(got, n);
  EXPECT_TRUE(platform::SaveTextLines(Path("out.txt"), &line, 1, true));
}

#endif

TEST_F(PlatformFiles, JapaneseFileName) {
  // The literal is used as UTF-8 by both Native and Path, so the compiler must keep narrow strings
  // in UTF-8.
  const std::string name = "日本語ファイル ｱ.txt";
  const std::u16string lines[] = {u"一", u"二"};
  ASSERT_TRUE(platform::SaveTextLines(Path(name), lines, 2, false));
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(Native(name))));
  EXPECT_TRUE(platform::FileExists(Path(name)));
  std::vector<std::u16string> back;
  Encoding enc;
  ASSERT_TRUE(platform::LoadTextLines(Path(name), back, enc));
  EXPECT_EQ(back, (std::vector<std::u16string>{u"一", u"二"}));
  EXPECT_TRUE(platform::RemoveFile(Path(name)));
  EXPECT_FALSE(platform::FileExists(Path(name)));

  // A relative name whose very first character lies beyond the BMP (a surrogate pair), and a
  // pair behind a character above the surrogates.
  const auto cwd = std::filesystem::current_path();
  // The current folder belongs to the whole process. Only EXPECT checks stand between here and its
  // restoration, because a failing ASSERT would return early and leave later tests in a folder
  // that TearDown deletes.
  std::filesystem::current_path(dir_);
  const std::u16string astral = u"\U0001F600\uFF71\U0001F600.txt";
  EXPECT_TRUE(platform::SaveTextLines(astral, lines, 1, true));
  EXPECT_TRUE(platform::FileExists(astral));
  EXPECT_TRUE(platform::LoadTextLines(astral, back, enc));
  EXPECT_TRUE(platform::RemoveFile(astral));
  std::filesystem::current_path(cwd);
  // The list still held two lines from the load above; a single one shows that a load replaces the
  // content and does not add to it.
  EXPECT_EQ(back, (std::vector<std::u16string>{u"一"}));
}

TEST_F(PlatformFiles, FileExistsAndRemoveFile) {
  Write("f.txt", "x");
  std::filesystem::create_directory(Native("sub"));
#ifndef _WIN32  // (links there need a privilege the tests do not have)
  std::filesystem::create_symlink(Native("f.txt"), Native("to_file"));
  std::filesystem::create_symlink(Native("sub"), Native("to_dir"));
  std::filesystem::create_symlink(Native("gone"), Native("dangling"));
  // Links are judged by what they lead to: only the one that ends at a regular file counts as an
  // existing file.
  EXPECT_TRUE(platform::FileExists(Path("to_file")));
  EXPECT_FALSE(platform::FileExists(Path("to_dir")));
  EXPECT_FALSE(platform::FileExists(Path("dangling")));
#endif

  EXPECT_TRUE(platform::FileExists(Path("f.txt")));
  EXPECT_FALSE(platform::FileExists(Path("sub")));
  EXPECT_FALSE(platform::FileExists(Path("missing")));
  EXPECT_FALSE(platform::FileExists(u""));
  EXPECT_FALSE(platform::FileExists(Path("f.txt") + u'\0' + u"more"));
  // A name with an unpaired surrogate cannot be told from one with U+FFFD in its place.
  Write("\xEF\xBF\xBD.txt", "x");
  // Path("") gives the folder with its slash; the rest is added in UTF-16 because Utf8ToUtf16
  // cannot be relied on to produce a lone surrogate.
  EXPECT_FALSE(platform::FileExists(Path("") + u"\xD800.txt"));
  EXPECT_FALSE(platform::RemoveFile(Path("") + u"\xDC00.txt"));
  // The file named U+FFFD must still be there after the refused removal of a name that would turn
  // into it.
  EXPECT_TRUE(platform::FileExists(Path("\xEF\xBF\xBD.txt")));
  Write("\xF0\x9F\x98\x80.txt", "x");
  EXPECT_TRUE(platform::FileExists(Path("") + u"\U0001F600.txt"));

  // The folder is empty, so the C library's remove() would delete it on POSIX; RemoveFile has to
  // refuse folders itself.
  EXPECT_FALSE(platform::RemoveFile(Path("sub")));
  EXPECT_TRUE(std::filesystem::is_directory(Native("sub")));
  EXPECT_FALSE(platform::RemoveFile(Path("missing")));
  EXPECT_FALSE(platform::RemoveFile(u""));
  EXPECT_FALSE(platform::RemoveFile(Path("f.txt") + u'\0'));
  // The NUL at the end of the name above must not let "f.txt" be removed.
  EXPECT_TRUE(platform::FileExists(Path("f.txt")));
  EXPECT_TRUE(platform::RemoveFile(Path("f.txt")));
  EXPECT_FALSE(std::filesystem::exists(Native("f.txt")));
}

TEST(PlatformAnsi, CodePage932BothWays) {
  // The bytes pair up as 82 A0, 81 60 and 87 40, while B1 and 5C each stand alone as half-width
  // katakana and backslash. Line ends pass through, since this conversion cuts no lines.
  EXPECT_EQ(Hex(platform::AnsiToUtf16("\x82\xA0\x81\x60\x87\x40\xB1\x5C\r\n")),
            Hex(u"あ～①ｱ\\\r\n"));
  // 82 begins a two-byte character, and with nothing behind it becomes U+FFFD.
  EXPECT_EQ(Hex(platform::AnsiToUtf16("\x80\x82")), Hex(kAnsi80 + u"\uFFFD"));
  EXPECT_EQ(platform::AnsiToUtf16(""), u"");
  EXPECT_EQ(platform::Utf16ToAnsi(u"あ～①ｱ\\\r\n"), "\x82\xA0\x81\x60\x87\x40\xB1\x5C\r\n");
#ifdef _WIN32
  EXPECT_EQ(platform::Utf16ToAnsi(u"\u00E9\U0001F600"), "e?");  // the system's look-alike
#else
  // Two marks for three units: the surrogate pair counts as one character.
  EXPECT_EQ(platform::Utf16ToAnsi(u"\u00E9\U0001F600"), "??");
#endif
  EXPECT_EQ(platform::Utf16ToAnsi(u""), "");
}

TEST(PlatformProcess, ExecutableAndSeparator) {
  const std::u16string exe = platform::ExecutableFileName();
  ASSERT_FALSE(exe.empty());
  EXPECT_TRUE(platform::FileExists(exe));
  // Ties the test to the name of the test program; renaming that program means changing this text.
  EXPECT_NE(Utf16ToUtf8(exe).find("w326_tests"), std::string::npos);
#ifdef _WIN32
  ASSERT_GE(exe.size(), 3u);
  EXPECT_EQ(exe.substr(1, 2), u":\\");  // a full name, from its drive
  EXPECT_EQ(platform::PathSeparator(), u'\\');
#else
  EXPECT_EQ(exe.front(), u'/');
  EXPECT_EQ(platform::PathSeparator(), u'/');
#endif
}

// The override set by one call holds for the next query, so each state is set and asked in turn.
// The last call puts None back, so that later tests in the same process do not inherit a forced
// key state.
TEST(PlatformKeys, EscapeOverride) {
  platform::SetEscapeOverride(platform::EscapeOverride::None);
  EXPECT_FALSE(platform::EscapeKeyDown());
  platform::SetEscapeOverride(platform::EscapeOverride::Down);
  EXPECT_TRUE(platform::EscapeKeyDown());
  platform::SetEscapeOverride(platform::EscapeOverride::Up);
  EXPECT_FALSE(platform::EscapeKeyDown());
  platform::SetEscapeOverride(platform::EscapeOverride::None);
}

}  // namespace
