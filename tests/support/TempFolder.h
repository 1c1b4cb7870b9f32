// Fresh folders for the tests, the same way on every platform.
#pragma once

#include <filesystem>
#include <string>

// Makes a new, empty folder "w326-WHAT-XXXXXXXX" under the system's temporary folder and returns
// its path (empty when none could be made). The name is random and the folder is taken only when
// this call created it, so tests running side by side never share one. The caller removes it.
std::filesystem::path NewTempFolder(const std::string& what);
