#include "search/report_lines.h"

#include "output.h"

void print_separator() { print_line("------------------------"); }

void print_words(std::string_view prefix, const word_set& words, std::size_t word_length) {
  // Words are stored with a terminating zero; their length is known, so none is measured.
  for (const char* word : words) print_word_line(prefix, std::string_view(word, word_length));
}
