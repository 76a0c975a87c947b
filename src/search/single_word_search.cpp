/*
 * Reports the dictionary words spelled with exactly the query's letters, found by looking up its
 * whole signature.
 */
#include "dictionary/signature_dictionary.h"
#include "output.h"
#include "search/report_lines.h"
#include "search/search.h"

void search_single_word(const query_parts& parts) {
  print_separator();
  std::optional<word_set> words = find(parts.query);
  // No such signature: the report is the count line alone, with no listing.
  if (!words) {
    print_line("Single word : 0 words");
    return;
  }
  print_line("Single word : ", words->size(), " words");
  print_words("  ", *words);
}
