/*
 * Draws random names until create_directory itself makes one, so that testing a name and taking it
 * are a single step. A file system error ends the search at once.
 */
#include "TempFolder.h"

#include <random>
#include <system_error>

std::filesystem::path NewTempFolder(const std::string& what) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  if (ec) return {};
  std::random_device seed;
  std::mt19937_64 random(seed());
  const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "w326-" + what + "-";
    // 36 leaves out the array's closing null.
    for (int i = 0; i < 8; ++i) name += digits[random() % 36];
    const fs::path dir = base / name;
    // create_directory is false when the name exists already: then another one is tried.
    if (fs::create_directory(dir, ec)) return dir;
    if (ec) return {};
  }
  return {};
}
