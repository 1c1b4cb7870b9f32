// Starts a program the way a host might, in surroundings of the test's choosing:
//
//   launch.exe [--hidden] [--desktop NAME] [--colour INDEX=R,G,B]... -- PROGRAM ARGS...
//
// --hidden passes SW_HIDE in the STARTUPINFO (which Windows applies to the program's first
// ShowWindow); --desktop starts it on the desktop NAME of the window station (Wine makes one of
// that name when there is none); --colour sets a system colour (COLOR_WINDOWTEXT is 8,
// COLOR_BTNTEXT 18) for the program's run, as a theme would, and puts it back afterwards. Waits
// for the program and exits with its exit status, or 2 when it could not be started.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "CommandLine.h"

int wmain(int argc, wchar_t** argv) {
  WORD show = SW_SHOWNORMAL;
  std::wstring desktop;
  std::vector<INT> indices;
  std::vector<COLORREF> colours, before;
  int i = 1;
  for (; i < argc && std::wstring(argv[i]) != L"--"; ++i) {
    const std::wstring opt = argv[i];
    unsigned index = 0, r = 0, g = 0, b = 0;
    if (opt == L"--hidden") {
      show = SW_HIDE;
    } else if (opt == L"--desktop" && i + 1 < argc) {
      desktop = argv[++i];
    } else if (opt == L"--colour" && i + 1 < argc &&
               std::swscanf(argv[i + 1], L"%u=%u,%u,%u", &index, &r, &g, &b) == 4) {
      indices.push_back(static_cast<INT>(index));
      colours.push_back(RGB(r, g, b));
      before.push_back(GetSysColor(static_cast<int>(index)));
      ++i;
    } else {
      std::fwprintf(stderr, L"launch: unknown option %ls\n", argv[i]);
      return 2;
    }
  }
  if (i + 1 >= argc) {
    std::fwprintf(stderr,
                  L"usage: launch.exe [--hidden] [--desktop NAME] [--colour INDEX=R,G,B]... -- "
                  L"PROGRAM ARGS...\n");
    return 2;
  }
  if (!indices.empty() &&
      !SetSysColors(static_cast<int>(indices.size()), indices.data(), colours.data())) {
    std::fwprintf(stderr, L"launch: SetSysColors failed (error %lu)\n", GetLastError());
    return 2;
  }
  std::wstring line = CommandLineOf(argc, argv, i + 1);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = show;
  if (!desktop.empty()) si.lpDesktop = desktop.data();
  PROCESS_INFORMATION pi{};
  DWORD code = 2;
  if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                     &pi)) {
    WaitForSingleObject(pi.hProcess, INFINITE);
    GetExitCodeProcess(pi.hProcess, &code);
  } else {
    std::fwprintf(stderr, L"launch: cannot start %ls (error %lu)\n", argv[i + 1], GetLastError());
  }
  if (!indices.empty())
    SetSysColors(static_cast<int>(indices.size()), indices.data(), before.data());
  return static_cast<int>(code);
}
