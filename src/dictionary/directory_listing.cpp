#include "dictionary/directory_listing.h"

#if defined(_WIN32)
#include <windows.h>

#include "ansi_spelling.h"
#else
#include <dirent.h>
#endif

void list_directory_entries(const std::function<void(const directory_entry& entry)>& visit) {
  auto is_digit = [](native_name::value_type c) { return c >= '0' && c <= '9'; };
  directory_entry entry;
  auto visit_entry = [&](const native_name::value_type* native) {
    entry.native = native;
#if defined(_WIN32)
    entry.name = ansi_spelling(entry.native);
#else
    entry.name = entry.native;
#endif
    const std::size_t size = entry.native.size();
    entry.ends_in_two_digits = size >= 2 && is_digit(entry.native[size - 1]) && is_digit(entry.native[size - 2]);
    visit(entry);
  };
#if defined(_WIN32)
  // The wide calls: the ANSI ones spell a name through best-fit mapping, which can turn
  // "słowa01" into "slowa01" (another file, or none) and "full\uFF10\uFF11" into "full01".
  WIN32_FIND_DATAW found;
  HANDLE listing = FindFirstFileW(L"*", &found);
  if (listing == INVALID_HANDLE_VALUE) return;
  do visit_entry(found.cFileName);
  while (FindNextFileW(listing, &found));
  FindClose(listing);
#else
  DIR* listing = opendir(".");
  if (!listing) return;
  while (const dirent* found = readdir(listing)) visit_entry(found->d_name);
  closedir(listing);
#endif
}
