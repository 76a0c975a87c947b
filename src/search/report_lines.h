// The lines every search report is made of alike: the separator line that opens each
// search, and the word listings under a count or a division.
#pragma once

#include <string_view>

#include "dictionary/signature_dictionary.h"

void print_separator();

// "PREFIXWORD" for every word of the set, ascending, each a word-listing line (written
// out at once on a terminal: see output.h).
// REQUIRES: every word of the set is word_length bytes long, as the words of one
// signature are.
void print_words(std::string_view prefix, const word_set& words, std::size_t word_length);
