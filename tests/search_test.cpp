/*
 * Checks the program's one-, two- and three-word anagram searches against a literal reference walk
 * on the same words: first on worked examples with known reports, then on thousands of random
 * small dictionaries, on long queries, and on queries with thousands of three-word divisions under
 * both division orderings. The fixture keeps the program's dictionary and the literal one in step.
 * It also captures what each side prints into a string, so the two outputs are compared byte for
 * byte.
 */
#include "search/search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "dictionary/signature_dictionary.h"
#include "output.h"
#include "reference/literal_anagrams.h"
#include "test_words.h"
#include "worked_examples.h"

namespace {

// Both dictionaries, the program's and the literal one, hold the same words.
class Search : public testing::Test {
 protected:
  // Both dictionaries are global state, so each test starts and ends with them empty.
  void SetUp() override { forget_words(); }
  void TearDown() override { forget_words(); }

  static void forget_words() {
    clear_dictionary();
    literal_dictionary.clear();
  }
  static void add_to_both(const std::vector<std::string>& words) {
    for (const std::string& word : words) {
      add_word(word);
      literal_add_word(word);
    }
    // Called once after the whole batch, so the program's dictionary is ready for lookups before
    // any search.
    finish_adding_words();
  }
  static std::string program_output(const std::string& query, division_sort how = division_sort::automatic) {
    std::string printed;
    capture_output(&printed);
    // The query is split once and the same parts feed all three searches, in the order their
    // output is expected.
    const query_parts parts = parts_of(query);
    search_single_word(parts);
    search_two_words(parts);
    search_three_words(parts, how);
    // Capture is turned off before returning, since the pointer given to it is to this local
    // string.
    capture_output(nullptr);
    return printed;
  }
  static std::string literal_output(const std::string& query) {
    std::string printed;
    capture_output(&printed);
    literal_search_all(query);
    capture_output(nullptr);
    return printed;
  }
};

TEST_F(Search, WorkedExamples) {
  for (const worked_example& e : worked_examples()) {
    add_to_both(e.words);
    // Each example's report is checked against the literal walk as well, so a disagreement shows
    // which side is wrong.
    EXPECT_EQ(literal_output(e.query), report(e)) << "example " << e.name << " (literal)";
    EXPECT_EQ(program_output(e.query), report(e)) << "example " << e.name;
    forget_words();
  }
}

// The first letters of the alphabet.
std::string_view first_letters(int count) { return std::string_view("abcdefghijklmnopqrstuvwxyz", count); }

std::string random_query(std::mt19937& pick, std::size_t length, int letters) {
  std::string query = random_word(pick, length, first_letters(letters));
  // One nonempty query in about sixteen has one byte replaced by one picked from a fixed five-byte
  // string.
  if (!query.empty() && pick() % 16 == 0) query[pick() % query.size()] = "A-{`\xff"[pick() % 5];
  return query;
}

std::string joined(const std::vector<std::string>& words) {
  std::string all;
  for (const std::string& word : words) all += word + ",";
  return all;
}

// Few letters make repeated letters, shared signatures and equal parts common. Some
// dictionaries are large, so that the searches also find parts by looking them up.
TEST_F(Search, AgreesWithTheLiteralWalkOnRandomDictionaries) {
  std::mt19937 pick(20261211);
  for (int round = 0; round < 3000; ++round) {
    forget_words();
    // From 2 to 6 letters; every tenth round fills 3000 words, the others 0 to 39, each 1 to 5
    // letters long.
    int letters = 2 + static_cast<int>(pick() % 5);
    std::vector<std::string> words(round % 10 == 0 ? 3000 : pick() % 40);
    for (std::string& word : words) word = random_word(pick, 1 + pick() % 5, first_letters(letters));
    // One dictionary in about eight also gets the empty word, to check that it never shows up in a
    // division.
    if (pick() % 8 == 0) words.push_back("");
    add_to_both(words);
    // Query lengths run from 0 to 11, so the empty query is covered too.
    std::string query = random_query(pick, pick() % 12, letters);
    // The fixed seed makes a failure reproducible; the round, query and words in the message are
    // enough to rebuild it.
    ASSERT_EQ(program_output(query), literal_output(query))
        << "round " << round << ", query " << query << ", words " << joined(words);
  }
}

// The longest queries each search takes, and one byte more: few, since the literal walk
// over 3^14 assignment numbers is slow. (Fifteen distinct letters are the benchmark's.)
TEST_F(Search, AgreesWithTheLiteralWalkOnLongQueries) {
  std::mt19937 pick(777);
  for (std::size_t length : {13, 15, 16, 20, 21}) {
    forget_words();
    int letters = 3 + static_cast<int>(pick() % 6);
    std::vector<std::string> words(400);
    for (std::string& word : words) word = random_word(pick, 1 + pick() % 7, first_letters(letters));
    add_to_both(words);
    std::string query = random_word(pick, length, first_letters(letters));
    ASSERT_EQ(program_output(query), literal_output(query))
        << "length " << length << ", query " << query << ", words " << joined(words);
  }
}

int three_word_divisions(const std::string& output) {
  int divisions = 0;
  // Searching again from at + 1 moves past the match just counted. Each match ends a line that is
  // a division's header.
  for (std::size_t at = output.find(" entries\n"); at != std::string::npos; at = output.find(" entries\n", at + 1)) {
    // When no newline comes before `at`, rfind gives npos and npos + 1 wraps to 0, the first
    // line's start.
    std::size_t line = output.rfind('\n', at) + 1;
    // Exactly two '*' marks a division into three words; for example "ab*cd*ef 3 entries" counts,
    // and "ab*cdef 2 entries" does not.
    if (std::count(output.begin() + static_cast<std::ptrdiff_t>(line), output.begin() + static_cast<std::ptrdiff_t>(at),
                   '*') == 2)
      ++divisions;
  }
  return divisions;
}

// Queries with thousands of three-word divisions, put in order both ways the search
// knows: the outputs must not depend on the way.
TEST_F(Search, AgreesWithTheLiteralWalkWhereDivisionsAreMany) {
  std::mt19937 pick(4096);
  std::vector<std::string> half_of_twelve;
  // Each part is kept on a coin flip, so the dictionary holds about half of them.
  for (const std::string& part : every_part_of("abcdefghijkl"))
    if (pick() % 2 == 0) half_of_twelve.push_back(part);
  struct many_case {
    const char* name;
    std::vector<std::string> words;
    std::string query;
    int at_least;  // divisions into three parts
  } cases[] = {
      {"every part of ten letters", every_part_of("abcdefghij"), "jihgfedcba", 9330},
      {"half the parts of twelve letters", half_of_twelve, "abcdefghijkl", 4096},
      {"every part of six letters twice", every_part_of("aabbccddeeff"), "fedcbafedcba", 4096},
  };
  for (const many_case& c : cases) {
    forget_words();
    add_to_both(c.words);
    const std::string expected = literal_output(c.query);
    // The literal output must itself reach the expected count, so that each case really produces
    // many divisions.
    EXPECT_GE(three_word_divisions(expected), c.at_least) << "case " << c.name;
    for (division_sort how : {division_sort::table_by_number, division_sort::counting_passes})
      EXPECT_TRUE(program_output(c.query, how) == expected)
          << "case " << c.name << ", sort " << static_cast<int>(how) << ": the outputs differ";
  }
}

}  // namespace
