/*
 * Runs a program through the system's shell, which does the change of folder and the redirections
 * itself. The folder of the calling process stays as it is, because only the child shell moves.
 */
#include "RunTool.h"

#include <cstdlib>

#include "Platform.h"
#include "Utf.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace fs = std::filesystem;

fs::path BuiltProgram(const std::string& name) {
  const fs::path self = fs::u8path(Utf16ToUtf8(platform::ExecutableFileName()));
#ifdef _WIN32
  return self.parent_path() / (name + ".exe");
#else
  return self.parent_path() / name;
#endif
}

int RunInFolder(const fs::path& program, const std::string& args, const fs::path& dir,
                const std::string& out, const std::string& err) {
  // Opening one file twice would let the two streams overwrite each other, so equal names join the
  // error stream to the output.
  const std::string errTo = err == out ? "2>&1" : "2>" + err;
#ifdef _WIN32
  // cmd.exe: a command that starts with a quote loses its outer quotes, so it starts with cd.
  const std::wstring cmd = L"cd /d \"" + dir.wstring() + L"\" && \"" + program.wstring() + L"\" " +
                           fs::u8path(args + " >" + out + " " + errTo).wstring();
  return _wsystem(cmd.c_str());
#else
  const std::string cmd =
      "cd '" + dir.string() + "' && '" + program.string() + "' " + args + " >" + out + " " + errTo;
  const int status = std::system(cmd.c_str());
  // The wait status is not the exit code itself; a program ended by a signal has none and gives
  // -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}
