// The lines every search report is made of alike: the separator line that opens each
// search, and the word listings under a count or a division.
#pragma once

#include <string_view>

#include "dictionary/signature_dictionary.h"
#include "output.h"

inline void print_separator() { print_line("------------------------"); }

// "PREFIXWORD" for every word of the set, ascending, each a word-listing line (written
// out at once on a terminal: see output.h).
inline void print_words(std::string_view prefix, const word_set& words) {
  for (std::string_view word : words) print_word_line(prefix, word);
}
