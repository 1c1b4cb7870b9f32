/*
 * Answers false for an empty file name before asking the platform, and forwards the Escape query.
 */
#include "FileHelpers.h"

#include "Platform.h"

bool FileFound(const std::u16string& name) {
  return !name.empty() && platform::FileExists(name);
}

bool DeleteFileQuiet(const std::u16string& name) {
  return !name.empty() && platform::RemoveFile(name);
}

bool EscPressed() {
  return platform::EscapeKeyDown();
}
