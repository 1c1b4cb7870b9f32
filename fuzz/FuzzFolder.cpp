/*
 * Keeps one scratch folder per process, made on the first request for its path and emptied and
 * deleted by an exit handler. Failures to create the folder or write a file abort, which skips
 * that handler and leaves the folder behind.
 */
#include "FuzzFolder.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// Empty until the folder exists.
std::string g_folder;

void RemoveFolder() {
  if (g_folder.empty()) return;
  if (DIR* d = opendir(g_folder.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") {
        const std::string p = g_folder + "/" + name;
        // unlink fails on a subfolder, so rmdir gets a try, which works only on an empty one.
        if (unlink(p.c_str()) != 0) rmdir(p.c_str());
      }
    }
    closedir(d);
  }
  rmdir(g_folder.c_str());
}

}  // namespace

const std::string& FuzzFolder() {
  if (g_folder.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/w326fuzz.XXXXXX";
    // mkdtemp replaces the X's in place, hence the writable string.
    if (!mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    g_folder = pattern;
    std::atexit(RemoveFolder);
  }
  return g_folder;
}

std::string FuzzPath(const std::string& name) {
  return FuzzFolder() + "/" + name;
}

void WriteBytes(const std::string& path, const void* data, std::size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  // With size 0 fwrite is skipped, so an empty file results and data may be null.
  if (!f || (size && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) {
    std::perror(path.c_str());
    std::abort();
  }
}

void RemoveIfThere(const std::string& path) {
  unlink(path.c_str());
}

std::string ReadBytes(const std::string& path, bool& found) {
  std::ifstream in(path, std::ios::binary);
  found = static_cast<bool>(in);
  if (!found) return {};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::u16string AsciiToU16(const std::string& s) {
  return std::u16string(s.begin(), s.end());
}
