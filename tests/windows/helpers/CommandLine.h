// The command line of a program to start, from the arguments of a test helper: each quoted as
// CommandLineToArgvW reads it back.
#pragma once

#include <string>

inline std::wstring Quoted(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  std::size_t slashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped.
    out.append(c == L'"' ? 2 * slashes + 1 : slashes, L'\\');
    slashes = 0;
    out += c;
  }
  out.append(2 * slashes, L'\\');
  return out + L"\"";
}

inline std::wstring CommandLineOf(int argc, wchar_t** argv, int from) {
  std::wstring line;
  for (int i = from; i < argc; ++i) {
    if (!line.empty()) line += L' ';
    line += Quoted(argv[i]);
  }
  return line;
}
