// The lines every search report is made of alike: the separator line that opens each
// search, and the word listings under a count or a division.
#pragma once

#include <string_view>

#include "dictionary/signature_dictionary.h"

void print_separator();

// "PREFIXWORD" for every word of the set, ascending, each a word-listing line (written
// out at once on a terminal: see output.h).
void print_words(std::string_view prefix, const word_set& words);
