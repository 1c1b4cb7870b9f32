#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "JwwGaibu.h"
#include "TempFolder.h"
#include "Utf.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder under the system's temporary folder, removed afterwards.
class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = NewTempFolder("save");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::u16string Path(const std::string& name) const { return Utf8ToUtf16((dir_ / name).string()); }
  std::string Bytes(const std::string& name) const {
    std::ifstream f(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  fs::path dir_;
};

}  // namespace

TEST_F(SaveTest, ReportsSuccess) {
  TJGdata jg;
  jg.S_Line(0, 0, 1, 1);
  EXPECT_TRUE(jg.SaveTempFile(Path("JWC_TEMP.TXT")));
  EXPECT_EQ(Bytes("JWC_TEMP.TXT"), "0 0 1 1\r\n");
}

TEST_F(SaveTest, FailuresLeaveNoFileAndRaiseNothing) {
  TJGdata jg;
  jg.S_Line(0, 0, 1, 1);
  fs::create_directory(dir_ / "folder");
  fs::create_directory(dir_ / "folder" / "inside");
  EXPECT_FALSE(jg.SaveTempFile(Path("folder")));
  EXPECT_TRUE(fs::is_directory(dir_ / "folder" / "inside"));  // a folder is never deleted
  EXPECT_FALSE(jg.SaveTempFile(Path("missing/JWC_TEMP.TXT")));
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
  EXPECT_FALSE(jg.SaveTempFile(u""));
  EXPECT_EQ(jg.t_MemN, 1);  // the buffer survives
}

TEST_F(SaveTest, AFileCutShortIsDeleted) {
#ifdef _WIN32
  GTEST_SKIP() << "cuts the write short with a file size limit, which Windows does not have";
#else
  TJGdata jg;
  for (int i = 0; i < 20000; ++i) jg.S_Line(0, 0, i + 1, 1);
  ASSERT_TRUE(jg.SaveTempFile(Path("JWC_TEMP.TXT")));
  const auto whole = fs::file_size(dir_ / "JWC_TEMP.TXT");
  ASSERT_GT(whole, 4096u);
  // A file size limit makes the write fail half-way, as a full disk would, or only at the very
  // last byte.
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  for (const rlim_t limit : {rlim_t{4096}, static_cast<rlim_t>(whole - 1)}) {
    auto* oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = limit;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = jg.SaveTempFile(Path("JWC_TEMP.TXT"));
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved) << limit;
    EXPECT_FALSE(fs::exists(dir_ / "JWC_TEMP.TXT")) << limit;
  }
  // the same buffer saves whole once the limit is gone
  EXPECT_TRUE(jg.SaveTempFile(Path("JWC_TEMP.TXT")));
  EXPECT_EQ(fs::file_size(dir_ / "JWC_TEMP.TXT"), whole);
#endif
}

TEST(PolylineBuffer, GrowsByOneSegmentAndIsReleased) {
  TJGdata jg;
  for (int i = 0; i < 3; ++i) jg.S_PLineSet(0, 0, i + 1, 0);
  EXPECT_EQ(jg.t_PLineN, 3);
  EXPECT_EQ(jg.t_PLine.size(), 3u);
  EXPECT_EQ(jg.t_PLine[2].x2, 3);
  jg.S_PLineReset();
  EXPECT_EQ(jg.t_PLineN, 0);
  EXPECT_EQ(jg.t_PLine.capacity(), 0u);
  // a count set by hand beyond the segments: the next one follows the real ones
  jg.S_PLineSet(0, 0, 1, 0);
  jg.t_PLineN = 2147483647;
  jg.S_PLineSet(0, 0, 2, 0);
  EXPECT_EQ(jg.t_PLineN, 2);
  EXPECT_EQ(jg.t_PLine.size(), 2u);
  EXPECT_EQ(jg.t_PLine[1].x2, 2);
}
