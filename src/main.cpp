// anagrams: prints, for each query word, its one-word anagrams and its divisions into two
// and three dictionary signatures, from the word lists of the current directory.
#include "ansi_spelling.h"
#include "dictionary/word_list_loading.h"
#include "output.h"
#include "search/search.h"

namespace {

int find_anagrams(int argc, char** argv) {
  if (argc <= 1) {
    print_line("usage: ", argc > 0 && argv[0] ? argv[0] : "anagrams", " word");
    return finish_output();
  }
  load_word_lists();
  for (int i = 1; i < argc; ++i) {
    print_line("word : ", argv[i]);
    const query_parts parts = parts_of(argv[i]);
    search_single_word(parts);
    search_two_words(parts);
    search_three_words(parts);
    end_report();
  }
  return finish_output();
}

}  // namespace

#if defined(_WIN32)
// Arguments are taken as the runtime splits them; a * or ? stays part of the query word.
extern "C" int _dowildcard;
int _dowildcard = 0;

// Linked with -municode, so that the arguments come from the wide command line.
int wmain(int argc, wchar_t** argv) { return find_anagrams(argc, ansi_arguments(argc, argv)); }
#else
int main(int argc, char** argv) { return find_anagrams(argc, argv); }
#endif
