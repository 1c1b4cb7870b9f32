// A scratch folder for one fuzzing process, and the little file chores every target needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The folder, created on first use under $TMPDIR (or /tmp) and removed when the process ends.
// Ends without a separator.
const std::string& FuzzFolder();

// FuzzFolder() + "/" + name.
std::string FuzzPath(const std::string& name);

// Writes the bytes as the whole file; aborts when that is impossible (the harness is broken).
void WriteBytes(const std::string& path, const void* data, std::size_t size);

// Removes a file left by an earlier input; a missing file is fine.
void RemoveIfThere(const std::string& path);

// The whole file, or an empty string with `found` false when it cannot be read.
std::string ReadBytes(const std::string& path, bool& found);

// The harness's own UTF-8 -> UTF-16 for ASCII paths (the folder name is ASCII).
std::u16string AsciiToU16(const std::string& s);
