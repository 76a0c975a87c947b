/*
 * Reference anagram search built directly on a global map from each sorted-letter signature to its
 * set of words. Word lists are read line by line up to a 0x1A byte; only lines of lowercase a to z
 * are kept, and each list's count covers only words not already added. The searches sort the query
 * and print the matching words as one word, as every two-part split, and as every three-part
 * split. Each split is printed once, even when repeated letters give it through several masks or
 * base-3 numbers.
 */
#include "reference/literal_anagrams.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "dictionary/word_list_loading.h"
#include "output.h"

// The sets keep each signature's words sorted and free of duplicates, so output order follows byte
// order.
std::map<std::string, std::set<std::string>> literal_dictionary;

namespace {

// Bytes are compared as unsigned, so a byte above 0x7F sorts after the letters and not before
// them.
std::string literal_signature(const std::string& word) {
  std::string sorted = word;
  std::sort(sorted.begin(), sorted.end(),
            [](char a, char b) { return static_cast<unsigned char>(a) < static_cast<unsigned char>(b); });
  return sorted;
}

// Removes the carriage returns; true when what is left is a word.
bool literal_clean_line(std::string& line) {
  line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
  // An empty line passes too, since all_of is true over no characters.
  return std::all_of(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

const std::set<std::string>* literal_find(const std::string& key) {
  auto entry = literal_dictionary.find(key);
  return entry == literal_dictionary.end() ? nullptr : &entry->second;
}

void literal_print_words(const char* prefix, const std::set<std::string>& words) {
  for (const std::string& word : words) print_word_line(prefix, word);
}

}  // namespace

bool literal_add_word(const std::string& word) {
  // true only for a word not already held, so a repeat in another list adds nothing to that list's
  // count.
  return literal_dictionary[literal_signature(word)].insert(word).second;
}

std::vector<std::string> literal_words_of(std::string_view bytes) {
  // Without a 0x1A, find gives npos and the whole input is kept.
  bytes = bytes.substr(0, bytes.find('\x1A'));
  std::vector<std::string> words;
  while (!bytes.empty()) {
    std::size_t line_feed = bytes.find('\n');
    std::string line(bytes.substr(0, line_feed));
    // A last line with no line feed is still taken; a trailing line feed adds no empty line after
    // it.
    bytes = line_feed == std::string_view::npos ? std::string_view() : bytes.substr(line_feed + 1);
    if (literal_clean_line(line)) words.push_back(line);
  }
  return words;
}

void literal_load_word_lists() {
  int total = 0;
  for (const directory_entry& list : list_word_list_files()) {
    int count = 0;
    std::ifstream in(std::filesystem::path(list.native), std::ios::binary);
    std::string line;
    bool data_ended = false;
    while (!data_ended && std::getline(in, line)) {
      std::size_t end_of_data = line.find('\x1A');
      if (end_of_data != std::string::npos) {
        data_ended = true;
        line.resize(end_of_data);
        // A 0x1A at the start of a line ends the list without adding an empty word; text before it
        // on the line is still checked.
        if (line.empty()) break;
      }
      // The count grows only for words new to the dictionary.
      if (literal_clean_line(line) && literal_add_word(line)) ++count;
    }
    total += count;
    print_line(list.name, " : ", count, " words");
  }
  print_line("--total : ", total, " words");
}

void literal_search_single_word(std::string word) {
  std::string query = literal_signature(word);
  print_line("------------------------");
  const std::set<std::string>* words = literal_find(query);
  if (!words) {
    print_line("Single word : 0 words");
    return;
  }
  print_line("Single word : ", static_cast<int>(words->size()), " words");
  literal_print_words("  ", *words);
}

void literal_search_two_words(std::string word) {
  std::string query = literal_signature(word);
  std::size_t n = query.size();
  print_line("------------------------");
  if (n == 1) {
    print_line("sorry, too short.");
    return;
  }
  if (n > 20) {
    print_line("sorry, too long word.");
    return;
  }
  // An empty query prints only the separator line.
  if (n == 0) return;
  std::set<std::string> seen_set;
  // The last letter's bit is never set in the mask, so it always stays in the second part and the
  // first part is never the whole query. For "aab", mask 1 gives "a"/"ab", mask 2 gives the same
  // pair and is skipped, and mask 3 gives "aa"/"b".
  for (long mask = 1; mask < (1L << (n - 1)); ++mask) {
    std::string first, second;
    for (std::size_t i = 0; i < n; ++i) ((mask >> i) & 1 ? first : second).push_back(query[i]);
    if (seen_set.count(first)) continue;
    seen_set.insert(first);
    // Recording the second part as well skips the mirrored split when it later comes up as a first
    // part.
    seen_set.insert(second);
    const std::set<std::string>* first_words = literal_find(first);
    if (!first_words) continue;
    const std::set<std::string>* second_words = literal_find(second);
    if (!second_words) continue;
    print_line("  ", first, " : ", second, " : ", static_cast<int>(first_words->size()), "*",
               static_cast<int>(second_words->size()), " entries");
    literal_print_words("    fm:", *first_words);
    literal_print_words("    la:", *second_words);
  }
}

void literal_search_three_words(std::string word) {
  std::string query = literal_signature(word);
  int n = static_cast<int>(query.size());
  print_line("------------------------");
  if (n < 3) {
    print_line("sorry, too short.");
    return;
  }
  if (n > 15) {
    print_line("sorry, too long word.");
    return;
  }
  int powers[15];
  powers[0] = 1;
  // n is at most 15 here, so powers fits its 15 slots and 3^14 fits in an int.
  for (int k = 1; k < n; ++k) powers[k] = 3 * powers[k - 1];
  std::set<std::string> seen_set;
  std::string groups[3], key;  // reused: the walk is long enough for allocation to show
  // t stays below 3^(n-1), so the last letter always gets digit 0 and goes to group 0.
  for (int t = 0; t < powers[n - 1]; ++t) {
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < n; ++i) ++counts[(t / powers[i]) % 3];
    // Each of the three groups must hold at least one letter.
    if (counts[0] == 0 || counts[1] == 0 || counts[2] == 0) continue;
    for (std::string& group : groups) group.clear();
    for (int i = 0; i < n; ++i) groups[(t / powers[i]) % 3].push_back(query[static_cast<std::size_t>(i)]);
    // Sorting makes the key independent of which digit each group got. For "abc", t = 5 and t = 7
    // both give a, b, c, so the second is skipped.
    std::sort(groups, groups + 3);
    // The first two sorted groups decide the third, so they make the whole key.
    key.assign(groups[0]).append(" ").append(groups[1]);
    if (seen_set.count(key)) continue;
    seen_set.insert(key);
    const std::set<std::string>* words[3];
    bool all_present = true;
    // Stops at the first group with no words, leaving the rest of words unset, which are then
    // never read.
    for (int k = 0; k < 3 && all_present; ++k) all_present = (words[k] = literal_find(groups[k])) != nullptr;
    if (!all_present) continue;
    print_line("  ", groups[0], " : ", groups[1], " : ", groups[2], " : ", static_cast<int>(words[0]->size()), "*",
               static_cast<int>(words[1]->size()), "*", static_cast<int>(words[2]->size()), " entries");
    literal_print_words("    0:", *words[0]);
    literal_print_words("    1:", *words[1]);
    literal_print_words("    2:", *words[2]);
  }
}

void literal_search_all(const std::string& word) {
  literal_search_single_word(word);
  literal_search_two_words(word);
  literal_search_three_words(word);
}
