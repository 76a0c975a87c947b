#include "search/report_lines.h"

#include "output.h"

void print_separator() { print_formatted("------------------------\n"); }

void print_words(std::string_view prefix, const word_set& words) {
  for (const char* word : words) print_word_line(prefix, word);
}
