#include "output.h"
#include "search/report_lines.h"
#include "search/search.h"

namespace {

void print_division(const present_part& first, const present_part& second) {
  print_formatted("  %s : %s : %d*%d entries\n", first.signature.c_str(), second.signature.c_str(), first.words.size(),
                  second.words.size());
  print_words("    fm:", first.words, first.signature.size());
  print_words("    la:", second.words, second.signature.size());
}

}  // namespace

void search_two_words(const query_parts& parts) {
  print_separator();
  if (parts.query.size() == 1) {
    print_formatted("sorry, too short.\n");
    return;
  }
  if (parts.query.size() > longest_divided_query) {
    print_formatted("sorry, too long word.\n");
    return;
  }
  // Both parts of a division together hold every letter of the query, so a division is a
  // part and its complement. Its first split mask puts the part of smaller index first;
  // walking the present parts upwards meets the divisions in the order of those masks.
  const std::uint32_t whole = parts.part_count - 1;
  for (const present_part& first : parts.present) {
    std::uint32_t second = whole - first.index;
    if (second < first.index) break;
    if (parts.place[second] != absent) print_division(first, present_at(parts, second));
  }
}
