// Runs a built program of the tests' build, the same way on every platform.
#pragma once

#include <filesystem>
#include <string>

// The program NAME beside the running test program ("jgtool": jgtool, or jgtool.exe on Windows).
std::filesystem::path BuiltProgram(const std::string& name);

// Runs PROGRAM ARGS in DIR (ARGS as one string of plain words, no quoting needed) with its
// standard output and error going to the files OUT and ERR in DIR (the same name for both puts
// them into one file). Returns its exit status, -1 when it did not end normally.
int RunInFolder(const std::filesystem::path& program, const std::string& args,
                const std::filesystem::path& dir, const std::string& out, const std::string& err);
