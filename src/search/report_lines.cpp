/*
 * Prints the lines every search report shares: the separator and one prefixed line per word.
 */
#include "search/report_lines.h"

#include "output.h"

void print_separator() { print_line("------------------------"); }

void print_words(std::string_view prefix, const word_set& words) {
  for (std::string_view word : words) print_word_line(prefix, word);
}
