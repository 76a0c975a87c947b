#include "dictionary/directory_listing.h"

namespace {

template <class Char>
bool last_two_are_digits(const std::basic_string<Char>& name) {
  auto is_digit = [](Char c) { return c >= Char('0') && c <= Char('9'); };
  return name.size() >= 2 && is_digit(name[name.size() - 1]) && is_digit(name[name.size() - 2]);
}

}  // namespace

#if defined(_WIN32)

#include <windows.h>

#include "ansi_spelling.h"

// The wide calls: the ANSI ones spell a name through best-fit mapping, which can turn
// "słowa01" into "slowa01" (another file, or none) and "full\uFF10\uFF11" into "full01".
void list_directory_entries(const std::function<void(const directory_entry& entry)>& visit) {
  WIN32_FIND_DATAW found;
  HANDLE listing = FindFirstFileW(L"*", &found);
  if (listing == INVALID_HANDLE_VALUE) return;
  directory_entry entry;
  do {
    entry.native = found.cFileName;
    entry.name = ansi_spelling(entry.native);
    entry.ends_in_two_digits = last_two_are_digits(entry.native);
    visit(entry);
  } while (FindNextFileW(listing, &found));
  FindClose(listing);
}

#else

#include <dirent.h>

void list_directory_entries(const std::function<void(const directory_entry& entry)>& visit) {
  DIR* listing = opendir(".");
  if (!listing) return;
  directory_entry entry;
  while (const dirent* found = readdir(listing)) {
    entry.native = found->d_name;
    entry.name = entry.native;
    entry.ends_in_two_digits = last_two_are_digits(entry.native);
    visit(entry);
  }
  closedir(listing);
}

#endif
