// The names the Windows file calls are given: full paths in their extended form, which the
// system takes beyond MAX_PATH whatever its policy, tidied first as the system tidies others.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Platform.h"
#include "TempFolder.h"
#include "Utf.h"

#ifdef _WIN32
#include "LongPaths.h"
#endif

namespace {

#ifdef _WIN32
TEST(LongPaths, FullPathsTakeTheExtendedForm) {
  struct Row {
    std::u16string in, out;
  };
  const Row rows[] = {
      {u"C:\\w326\\JWC_TEMP.TXT", u"\\\\?\\C:\\w326\\JWC_TEMP.TXT"},
      {u"c:/w326/sub/../JWC_TEMP.TXT", u"\\\\?\\c:\\w326\\JWC_TEMP.TXT"},
      {u"C:\\w326\\.\\w326.dat", u"\\\\?\\C:\\w326\\w326.dat"},
      // The system drops trailing dots and blanks from other names: the same file.
      {u"C:\\w326\\w326.dat. .", u"\\\\?\\C:\\w326\\w326.dat"},
      {u"\\\\server\\share\\w326\\w326.dat", u"\\\\?\\UNC\\server\\share\\w326\\w326.dat"},
      {u"//server/share/w326/w326.dat", u"\\\\?\\UNC\\server\\share\\w326\\w326.dat"},
      // Forms of their own, and names that are no full path, stay as they are.
      {u"\\\\?\\C:\\w326\\a.txt", u"\\\\?\\C:\\w326\\a.txt"},
      {u"\\\\?\\UNC\\server\\share\\a.txt", u"\\\\?\\UNC\\server\\share\\a.txt"},
      {u"\\\\.\\NUL", u"\\\\.\\NUL"},
      {u"JWC_TEMP.TXT", u"JWC_TEMP.TXT"},
      {u"sub\\..\\JWC_TEMP.TXT", u"sub\\..\\JWC_TEMP.TXT"},
      {u"C:JWC_TEMP.TXT", u"C:JWC_TEMP.TXT"},
      {u"\\w326\\JWC_TEMP.TXT", u"\\w326\\JWC_TEMP.TXT"},
      {u"", u""},
  };
  for (const Row& r : rows)
    EXPECT_EQ(Utf16ToUtf8(platform::WindowsFilePath(r.in)), Utf16ToUtf8(r.out))
        << Utf16ToUtf8(r.in);
  // A device stays the device, as the system takes it without the extended form.
  EXPECT_EQ(platform::WindowsFilePath(u"C:\\w326\\NUL").rfind(u"\\\\?\\", 0), std::u16string::npos);
}
#endif

// The temporary beside a file whose full name is just short of MAX_PATH (260) is longer than
// that; both files, and a folder far deeper, are read, replaced and removed.
TEST(LongPaths, FilesNearAndBeyondTheOldLimit) {
  const std::filesystem::path top = NewTempFolder("long");
  ASSERT_FALSE(top.empty());
  const std::u16string base = Utf8ToUtf16(top.string()) + platform::PathSeparator();
  for (std::size_t length : {240u, 255u, 259u, 400u}) {
    SCOPED_TRACE(length);
    // Folders of up to 100 characters (a name may have 255) down to the length asked.
    std::u16string dir = base;
    while (dir.size() + 1 + 12 < length) {
      const std::size_t n = std::min<std::size_t>(100, length - 12 - dir.size() - 1);
      dir += std::u16string(n, u'd') + platform::PathSeparator();
      std::filesystem::create_directory(std::filesystem::path(Utf16ToUtf8(dir)));
    }
    const std::u16string file = dir + std::u16string(length - dir.size(), u'f');
    ASSERT_EQ(file.size(), length);
    const std::u16string lines[] = {u"hq", u"長い"};
    ASSERT_TRUE(platform::SaveTextLines(file, lines, 1, true));
    ASSERT_TRUE(platform::SaveTextLines(file, lines, 2, true));  // a replacement
    std::vector<std::u16string> got;
    platform::Encoding encoding{};
    ASSERT_TRUE(platform::LoadTextLines(file, got, encoding));
    EXPECT_EQ(got, std::vector<std::u16string>(lines, lines + 2));
    EXPECT_TRUE(platform::FileExists(file));
    EXPECT_TRUE(platform::FolderTakesNewFiles(file));
    EXPECT_TRUE(platform::RemoveFile(file));
    EXPECT_FALSE(platform::FileExists(file));
  }
  std::error_code ec;
  std::filesystem::remove_all(top, ec);
}

}  // namespace
