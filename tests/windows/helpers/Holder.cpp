// Holds a file the way a virus scanner, an indexer or a backup tool does, while a program runs:
//
//   holder.exe [--share-read] [--after-gone NAME | --after-made PATTERN] FILE MS -- PROGRAM ARGS...
//
// Opens FILE without sharing (--share-read: sharing reading only, so that a reader gets in but
// nobody may replace or delete it), starts PROGRAM, and closes FILE MS milliseconds after the
// moment asked for: at once, once NAME is gone, or once a file matching PATTERN is there
// (polled every millisecond). Then it waits for PROGRAM and prints, in milliseconds from
// PROGRAM's start:
//   trigger=T released=R ended=E exit=C
// E below R tells that PROGRAM ended while the file was still held. Exit status 0, or 2 when
// something could not be done (with the reason on stderr).
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "CommandLine.h"

namespace {

ULONGLONG Now() {
  return GetTickCount64();
}

int Fail(const wchar_t* what, const wchar_t* name) {
  std::fwprintf(stderr, L"holder: %ls %ls (error %lu)\n", what, name, GetLastError());
  return 2;
}

bool Exists(const wchar_t* pattern) {
  WIN32_FIND_DATAW found;
  const HANDLE h = FindFirstFileW(pattern, &found);
  if (h == INVALID_HANDLE_VALUE) return false;
  FindClose(h);
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  DWORD share = 0;
  const wchar_t* gone = nullptr;
  const wchar_t* made = nullptr;
  int i = 1;
  for (; i < argc && argv[i][0] == L'-' && argv[i][1] == L'-'; ++i) {
    const std::wstring opt = argv[i];
    if (opt == L"--share-read") {
      share = FILE_SHARE_READ;
    } else if (opt == L"--after-gone" && i + 1 < argc) {
      gone = argv[++i];
    } else if (opt == L"--after-made" && i + 1 < argc) {
      made = argv[++i];
    } else {
      break;
    }
  }
  if (argc - i < 4 || std::wstring(argv[i + 2]) != L"--") {
    std::fwprintf(stderr,
                  L"usage: holder.exe [--share-read] [--after-gone NAME | --after-made "
                  L"PATTERN] FILE MS -- PROGRAM ARGS...\n");
    return 2;
  }
  const wchar_t* file = argv[i];
  const ULONGLONG hold = std::wcstoull(argv[i + 1], nullptr, 10);

  const HANDLE held = CreateFileW(file, GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
  if (held == INVALID_HANDLE_VALUE) return Fail(L"cannot open", file);

  std::wstring line = CommandLineOf(argc, argv, i + 3);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return Fail(L"cannot start", argv[i + 3]);
  const ULONGLONG start = Now();

  // The moment the hold is counted from; the program may not end before it.
  while ((gone && GetFileAttributesW(gone) != INVALID_FILE_ATTRIBUTES) || (made && !Exists(made))) {
    if (WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) {
      std::fwprintf(stderr, L"holder: the program ended before %ls %ls\n",
                    gone ? L"this was gone:" : L"this was made:", gone ? gone : made);
      return 2;
    }
    if (Now() - start > 60000) return Fail(L"waited a minute in vain for", gone ? gone : made);
    Sleep(1);
  }
  const ULONGLONG trigger = Now();
  ULONGLONG ended = 0;
  if (WaitForSingleObject(pi.hProcess, static_cast<DWORD>(hold)) == WAIT_OBJECT_0) ended = Now();
  // The program may have ended meanwhile: the hold still lasts its time.
  const ULONGLONG now = Now();
  if (trigger + hold > now) Sleep(static_cast<DWORD>(trigger + hold - now));
  CloseHandle(held);
  const ULONGLONG released = Now();

  if (!ended) {
    if (WaitForSingleObject(pi.hProcess, 60000) != WAIT_OBJECT_0)
      return Fail(L"the program did not end within a minute:", argv[i + 3]);
    ended = Now();
  }
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  std::wprintf(L"trigger=%llu released=%llu ended=%llu exit=%lu\n", trigger - start,
               released - start, ended - start, code);
  return 0;
}
