#include "ansi_spelling.h"

#if defined(_WIN32)
#include <windows.h>

#include <vector>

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

char** ansi_arguments(int count, wchar_t** wide_arguments) {
  static std::vector<std::string> spelled;
  static std::vector<char*> arguments;
  spelled.clear();
  arguments.clear();
  for (int i = 0; i < count; ++i) spelled.push_back(ansi_spelling(wide_arguments[i]));
  for (std::string& argument : spelled) arguments.push_back(&argument[0]);
  arguments.push_back(nullptr);
  return arguments.data();
}
#endif
