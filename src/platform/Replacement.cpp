// Replacing a file whole or not at all. The new content goes to a temporary file in the same
// folder (the same file system, so the rename is one step), named after the file and this
// process: `JWC_TEMP.TXT.w326-1234.tmp`. Only a run killed between its creation and the rename
// leaves it behind, and the next run takes it away.
#include "Replacement.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform.h"
#include "SystemFiles.h"

namespace platform {
namespace {

constexpr char16_t kMark[] = u".w326-";
constexpr char16_t kEnd[] = u".tmp";

std::u16string Decimal(std::uint32_t n) {
  std::u16string s;
  do {
    s.insert(s.begin(), static_cast<char16_t>(u'0' + n % 10));
    n /= 10;
  } while (n != 0);
  return s;
}

std::u16string TemporaryOf(const std::u16string& target) {
  return target + kMark + Decimal(CurrentProcessId()) + kEnd;
}

// The process id in `rest`, what follows the file's name and the mark in a temporary's name;
// false when `rest` is not the id and the ending alone.
bool ProcessOf(std::u16string_view rest, std::uint32_t& id) {
  constexpr std::size_t kEndSize = sizeof kEnd / sizeof kEnd[0] - 1;
  if (rest.size() <= kEndSize || rest.substr(rest.size() - kEndSize) != kEnd) return false;
  const std::u16string_view digits = rest.substr(0, rest.size() - kEndSize);
  if (digits.size() > 10) return false;
  std::uint64_t n = 0;
  for (const char16_t c : digits) {
    if (c < u'0' || c > u'9') return false;
    n = n * 10 + static_cast<std::uint64_t>(c - u'0');
  }
  if (n > UINT32_MAX) return false;
  id = static_cast<std::uint32_t>(n);
  return true;
}

bool IsSeparator(char16_t c) {
  return c == u'/' || c == PathSeparator();
}

}  // namespace

bool ReplaceWhole(const std::u16string& path, const std::function<bool(ByteSink&)>& write) {
  std::u16string temp;
  bool ok = false;
  try {
    const std::u16string target = FileBehind(path);
    if (!MayReplace(target)) return false;
    temp = TemporaryOf(target);
    {
      const std::unique_ptr<NewFile> file = CreateNewFile(temp, target);
      // Finished (flushed and closed) before the rename: a crash after the rename must find the
      // new content on the disk, not an empty file of the new name.
      ok = file && write(*file) && file->Finish();
    }
    ok = ok && MoveOver(temp, target);
  } catch (...) {
    ok = false;
  }
  if (!ok && !temp.empty()) RemoveFile(temp);
  return ok;
}

bool SaveTextLines(const std::u16string& path, const std::u16string* lines, std::size_t count,
                   bool utf8) {
  if (lines == nullptr && count > 0) return false;
  return ReplaceWhole(
      path, [&](ByteSink& sink) { return WriteTextLines(sink, lines, count, utf8, AppendAnsi); });
}

bool FolderTakesNewFiles(const std::u16string& path) {
  try {
    // The folder named, not the one a link there leads to: that is the folder the user chose.
    const std::u16string temp = TemporaryOf(path);
    if (!CreateNewFile(temp, path)) return false;
    RemoveFile(temp);
    return true;
  } catch (...) {
    return false;
  }
}

void RemoveLeftTemporaries(const std::u16string& path) {
  try {
    const std::u16string target = FileBehind(path);
    std::size_t nameAt = target.size();
    while (nameAt > 0 && !IsSeparator(target[nameAt - 1])) --nameAt;
    const std::u16string folder = target.substr(0, nameAt);
    const std::u16string prefix = target.substr(nameAt) + kMark;
    if (prefix.size() == std::u16string(kMark).size()) return;  // no file name
    const std::uint32_t self = CurrentProcessId();
    for (const std::u16string& name : FilesStartingWith(folder, prefix)) {
      std::uint32_t id = 0;
      if (!ProcessOf(std::u16string_view(name).substr(prefix.size()), id)) continue;
      // One of the same id as this process is left from an earlier one; one whose process still
      // runs is being written by a run beside this one.
      if (id != self && ProcessRunning(id)) continue;
      RemoveFile(folder + name);
    }
  } catch (...) {
    // Out of memory: the temporaries wait for the next run.
  }
}

}  // namespace platform
