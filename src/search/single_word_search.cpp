#include "dictionary/signature_dictionary.h"
#include "output.h"
#include "search/report_lines.h"
#include "search/search.h"

void search_single_word(const query_parts& parts) {
  print_separator();
  std::optional<word_set> words = find(parts.query);
  if (!words) {
    print_formatted("Single word : 0 words\n");
    return;
  }
  print_formatted("Single word : %d words\n", words->size());
  print_words("  ", *words, parts.query.size());
}
