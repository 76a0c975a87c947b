#include "ansi_spelling.h"

#if defined(_WIN32)
#include <windows.h>

std::string ansi_spelling(std::wstring_view text) {
  if (text.empty()) return {};
  const UINT code_page = GetACP();
  // UTF-8 and UTF-7 spell every character, and take neither the flag nor a default one.
  const bool represents_all = code_page == CP_UTF8 || code_page == CP_UTF7;
  const DWORD flags = represents_all ? 0 : WC_NO_BEST_FIT_CHARS;
  const char* missing = represents_all ? nullptr : "?";
  const int length = static_cast<int>(text.size());
  int size = WideCharToMultiByte(code_page, flags, text.data(), length, nullptr, 0, missing, nullptr);
  std::string spelled(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  if (size > 0 &&
      WideCharToMultiByte(code_page, flags, text.data(), length, &spelled[0], size, missing, nullptr) == size)
    return spelled;
  // Not expected to happen; even then nothing but ASCII is taken for itself.
  spelled.clear();
  for (wchar_t c : text) spelled.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return spelled;
}
#endif
