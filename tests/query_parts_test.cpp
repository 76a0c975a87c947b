#include "search/query_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "dictionary/signature_dictionary.h"

namespace {

const char* const queries[] = {"a", "ab", "abb", "aabb", "aaa", "abcd", "eilnst", "aabbbcdddd", "aeeeiilnnrsttv"};

// The first part a split mask puts together: the letters whose bits are set.
std::string part_of_mask(const std::string& query, std::uint32_t mask) {
  std::string part;
  for (std::size_t i = 0; i < query.size(); ++i)
    if ((mask >> i) & 1) part.push_back(query[i]);
  return part;
}

// The example the header works through.
TEST(QueryParts, TheWorkedExampleAabc) {
  query_parts parts = parts_of("aabc");
  EXPECT_EQ(parts.letters, "abc");
  EXPECT_EQ(parts.copies, (std::vector<int>{2, 1, 1}));
  EXPECT_EQ(parts.first_position, (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(parts.radix, (std::vector<std::uint32_t>{1, 3, 6}));
  EXPECT_EQ(parts.part_count, 12u);
  EXPECT_EQ(part_signature(parts, 0), "");
  EXPECT_EQ(part_signature(parts, 4), "ab");
  EXPECT_EQ(part_signature(parts, 7), "ac");
  EXPECT_EQ(part_signature(parts, 11), "aabc");
  EXPECT_EQ(part_mask(parts, 4), 0b0101u);
  EXPECT_EQ(part_digit(parts, 7, 2), 1);
}

TEST(QueryParts, ComplementIsTheLastIndexMinusTheIndex) {
  for (const char* query : queries) {
    query_parts parts = parts_of(query);
    for (std::uint32_t i = 0; i < parts.part_count; ++i) {
      std::string joined = part_signature(parts, i) + part_signature(parts, parts.part_count - 1 - i);
      EXPECT_EQ(signature_of(joined), query) << "query " << query << ", part " << i;
    }
  }
}

// The order the searches print in rests on this: index order is the order of the
// smallest mask giving each part.
TEST(QueryParts, IndexOrderIsTheOrderOfTheFirstMask) {
  for (const char* query : queries) {
    std::string q = query;
    query_parts parts = parts_of(q);
    std::map<std::string, std::uint32_t> first_mask;
    for (std::uint32_t mask = 0; mask < (1u << q.size()); ++mask) first_mask.emplace(part_of_mask(q, mask), mask);
    ASSERT_EQ(first_mask.size(), parts.part_count) << "query " << q;
    for (std::uint32_t i = 0; i < parts.part_count; ++i) {
      std::string part = part_signature(parts, i);
      EXPECT_EQ(part_mask(parts, i), first_mask[part]) << "query " << q << ", part " << part;
      if (i > 0) {
        EXPECT_LT(first_mask[part_signature(parts, i - 1)], first_mask[part]) << "query " << q;
      }
    }
  }
}

TEST(QueryParts, MasksTellWhichPartFitsInWhich) {
  for (const char* query : queries) {
    query_parts parts = parts_of(query);
    if (parts.part_count > 500) continue;  // every pair is checked
    for (std::uint32_t i = 0; i < parts.part_count; ++i)
      for (std::uint32_t j = 0; j < parts.part_count; ++j) {
        bool fits = true;
        for (std::size_t letter = 0; letter < parts.letters.size(); ++letter)
          fits = fits && part_digit(parts, j, letter) <= part_digit(parts, i, letter);
        EXPECT_EQ((part_mask(parts, j) & ~part_mask(parts, i)) == 0, fits)
            << "query " << query << ", " << j << " in " << i;
      }
  }
}

// Index, signature and the first word of every present part, for comparing.
std::vector<std::string> described(const present_parts& present) {
  std::vector<std::string> lines;
  for (const present_part& part : present.list)
    lines.push_back(std::to_string(part.index) + " " + part.signature + " " + *part.words.begin() + " " +
                    std::to_string(part.words.size()));
  return lines;
}

TEST(PresentParts, LookingUpAndScanningAgree) {
  clear_dictionary();
  std::mt19937 pick(99);
  for (int i = 0; i < 3000; ++i) {
    std::string word(1 + pick() % 7, ' ');
    for (char& c : word) c = "abcdeilnst"[pick() % 10];
    add_word(word);
  }
  add_word("");
  finish_adding_words();
  for (const char* query : queries) {
    query_parts parts = parts_of(query);
    present_parts looked_up = find_present_parts(parts, presence_search::look_up_each_part);
    present_parts scanned = find_present_parts(parts, presence_search::scan_dictionary);
    EXPECT_EQ(described(looked_up), described(scanned)) << "query " << query;
    EXPECT_EQ(looked_up.bits, scanned.bits) << "query " << query;
    EXPECT_EQ(described(find_present_parts(parts)), described(scanned)) << "query " << query;
  }
  clear_dictionary();
}

// abbc has the letters a, b, c with 1, 2 and 1 copies: place values 1, 2 and 6.
TEST(PresentParts, EveryPartTheDictionaryHoldsInIndexOrder) {
  clear_dictionary();
  for (const char* word : {"", "cab", "a", "ba", "x", "bb", "abbcc", "c", "abc", "ab", "abbcx"}) add_word(word);
  finish_adding_words();
  const std::vector<std::string> expected = {"1 a a 1", "3 ab ab 2", "4 bb bb 1", "6 c c 1", "9 abc abc 2"};
  const std::set<std::uint32_t> listed = {1, 3, 4, 6, 9};  // the indices above
  query_parts parts = parts_of("abbc");
  for (presence_search how : {presence_search::look_up_each_part, presence_search::scan_dictionary}) {
    present_parts present = find_present_parts(parts, how);
    EXPECT_EQ(described(present), expected) << "search " << static_cast<int>(how);
    for (std::uint32_t i = 0; i < parts.part_count; ++i)
      EXPECT_EQ(is_present(present, i), listed.count(i) == 1) << "search " << static_cast<int>(how) << ", part " << i;
  }
  clear_dictionary();
}

}  // namespace
