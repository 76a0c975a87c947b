#include "dictionary/letters.h"
#include "dictionary/signature_dictionary.h"
#include "output.h"
#include "search/query_parts.h"
#include "search/report_lines.h"
#include "search/search.h"

namespace {

constexpr std::size_t longest_query = 20;

void print_division(const present_part& first, const present_part& second) {
  print_line("  ", first.signature, " : ", second.signature, " : ", first.words.size(), "*", second.words.size(), " entries");
  print_words("    fm:", first.words, first.signature.size());
  print_words("    la:", second.words, second.signature.size());
}

}  // namespace

void search_two_words(std::string word) {
  signature query = signature_of(word);
  print_separator();
  if (query.size() == 1) {
    print_line("sorry, too short.");
    return;
  }
  if (query.size() > longest_query) {
    print_line("sorry, too long word.");
    return;
  }
  if (query.empty() || !is_plain_lowercase(query)) return;

  // Both parts of a division together hold every letter of the query, so a division is a
  // part and its complement. Its first split mask puts the part of smaller index first;
  // walking the present parts upwards meets the divisions in the order of those masks.
  query_parts parts = parts_of(query);
  present_parts present = find_present_parts(parts);
  std::uint32_t whole = parts.part_count - 1;
  for (const present_part& first : present.list) {
    std::uint32_t second = whole - first.index;
    if (second < first.index) break;
    if (is_present(present, second)) print_division(first, part_at(present, second));
  }
}
