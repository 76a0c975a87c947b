// The listing of the current working directory: the one place that knows how the
// platform enumerates a directory and how it spells what it finds.
//
// Promise: visit is called once for every entry of the current directory, in the
// platform's own order, unsorted; the listing is closed before the call returns. A
// directory that cannot be listed yields no entries.
#pragma once

#include <functional>
#include <string>

// The platform's own name of an entry: its bytes on Linux, its wide characters on
// Windows. Only the listing makes one and only open_word_list_file looks inside it.
#if defined(_WIN32)
using native_name = std::wstring;
#else
using native_name = std::string;
#endif

struct directory_entry {
  // The name as the program prints it, without a directory prefix: the name's own bytes,
  // or on Windows its ansi_spelling ('?' for each character the code page lacks).
  std::string name;
  // The name's last two characters are both '0'..'9', judged on the platform's own
  // characters: a fullwidth digit, or any character printed as '?', is no digit.
  bool ends_in_two_digits = false;
  // Names exactly this entry, even where another entry prints the same.
  native_name native;
};

void list_directory_entries(const std::function<void(const directory_entry& entry)>& visit);
