#include "output.h"
#include "search/report_lines.h"
#include "search/search.h"

namespace {

void print_division(const present_part& first, const present_part& second) {
  print_line("  ", first.signature, " : ", second.signature, " : ", first.words.size(), "*", second.words.size(),
             " entries");
  print_words("    fm:", first.words);
  print_words("    la:", second.words);
}

}  // namespace

void search_two_words(const query_parts& parts) {
  print_separator();
  if (parts.query.size() == 1) {
    print_line("sorry, too short.");
    return;
  }
  if (parts.query.size() > longest_divided_query) {
    print_line("sorry, too long word.");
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
