/*
 * Checks the query parts that parts_of builds for a query against the words in the shared
 * dictionary: the letter counts and place values, the index and mask of each present part, its
 * rank among signatures, and the map from index to place. Most tests fill the dictionary with
 * every part of a query, so each index from 1 to part_count - 1 must be present. Other tests
 * compare the two presence searches, or check that queries outside the divided range list no
 * parts. The fixture clears the dictionary around each test, so words never carry over between
 * tests.
 */
#include "search/query_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "dictionary/signature_dictionary.h"
#include "test_words.h"
#include "worked_examples.h"

namespace {

// Repeated letters matter here: they make several masks give the same part. The longest query has
// 14 letters, so 1u << 14 masks stay small enough to walk in full.
const char* const queries[] = {"ab", "abb", "aabb", "aaa", "abcd", "eilnst", "aabbbcdddd", "aeeeiilnnrsttv"};

// The first part a split mask puts together: the letters whose bits are set.
std::string part_of_mask(const std::string& query, std::uint32_t mask) {
  // Bit i selects query[i], so for "aabc" the mask 0b0101 gives "ab".
  std::string part;
  for (std::size_t i = 0; i < query.size(); ++i)
    if ((mask >> i) & 1) part.push_back(query[i]);
  return part;
}

// Index, signature, first word and word count of every present part, for comparing.
std::vector<std::string> described(const query_parts& parts) {
  // Each line dereferences the first word of the part, so every present part is expected to hold
  // at least one word.
  std::vector<std::string> lines;
  for (const present_part& part : parts.present)
    lines.push_back(std::to_string(part.index) + " " + part.signature + " " + std::string(*part.words.begin()) + " " +
                    std::to_string(part.words.size()));
  return lines;
}

class QueryParts : public testing::Test {
 protected:
  void SetUp() override { clear_dictionary(); }
  void TearDown() override { clear_dictionary(); }

  static void add_all(const std::vector<std::string>& words) {
    for (const std::string& word : words) add_word(word);
    finish_adding_words();
  }
  // The parts of the query when every part of it is a word.
  static query_parts all_parts_of(const std::string& query) {
    // Cleared first, so only the parts of this query are in the dictionary when parts_of runs.
    clear_dictionary();
    add_all(every_part_of(query));
    return parts_of(query);
  }
};

// The example the header works through.
TEST_F(QueryParts, TheWorkedExampleAabc) {
  query_parts parts = all_parts_of("aabc");
  EXPECT_EQ(parts.query, "aabc");
  EXPECT_EQ(parts.distinct_letters, "abc");
  EXPECT_EQ(parts.copies, (std::vector<int>{2, 1, 1}));
  EXPECT_EQ(parts.first_position, (std::vector<int>{0, 2, 3}));
  // Place values grow by copies + 1: a has 2 copies, so b's place is 1 * 3 = 3 and c's is 3 * 2 =
  // 6; part_count is 6 * 2 = 12.
  EXPECT_EQ(parts.radix, (std::vector<std::uint32_t>{1, 3, 6}));
  EXPECT_EQ(parts.part_count, 12u);
  // Every index except 0, the empty part, is present.
  ASSERT_EQ(parts.present.size(), 11u);
  // Index 4 is one a (1 * 1) plus one b (1 * 3).
  const present_part& ab = present_at(parts, 4);
  EXPECT_EQ(ab.signature, "ab");
  // Each letter takes the first positions it occupies in the query, so one a is bit 0 and one b is
  // bit 2.
  EXPECT_EQ(ab.mask, 0b0101u);
  EXPECT_EQ(present_at(parts, 7).signature, "ac");
  EXPECT_EQ(present_at(parts, 11).signature, "aabc");
  // place maps index 7 (1 + 6, "ac") to its position in present, whose digits are the count of
  // each distinct letter.
  const std::uint8_t* ac = digits_of(parts, parts.place[7]);
  EXPECT_EQ(std::vector<int>(ac, ac + 3), (std::vector<int>{1, 0, 1}));
}

TEST_F(QueryParts, ComplementIsTheLastIndexMinusTheIndex) {
  for (const char* query : queries) {
    query_parts parts = all_parts_of(query);
    ASSERT_EQ(parts.present.size(), parts.part_count - 1) << "query " << query;
    for (const present_part& part : parts.present) {
      // For "aabc", part 4 ("ab") has complement 12 - 1 - 4 = 7 ("ac"), and "ab" + "ac" sorts back
      // to "aabc"; the whole query's complement is 0, the empty part.
      std::uint32_t complement = parts.part_count - 1 - part.index;
      std::string rest = complement == 0 ? "" : present_at(parts, complement).signature;
      EXPECT_EQ(signature_of(part.signature + rest), query) << "query " << query << ", part " << part.index;
    }
  }
}

// The order the searches print in rests on this: index order is the order of the
// smallest mask giving each part.
TEST_F(QueryParts, IndexOrderIsTheOrderOfTheFirstMask) {
  for (const char* query : queries) {
    std::string q = query;
    query_parts parts = all_parts_of(q);
    std::map<std::string, std::uint32_t> first_mask;
    // Masks rise, and emplace keeps the first entry for each part, so the map holds the smallest
    // mask.
    for (std::uint32_t mask = 1; mask < (1u << q.size()); ++mask) first_mask.emplace(part_of_mask(q, mask), mask);
    // Equal sizes mean every distinct nonempty part of the query is present.
    ASSERT_EQ(first_mask.size(), parts.present.size()) << "query " << q;
    for (std::size_t p = 0; p < parts.present.size(); ++p) {
      const present_part& part = parts.present[p];
      EXPECT_EQ(part.mask, first_mask[part.signature]) << "query " << q << ", part " << part.signature;
      if (p > 0) {
        EXPECT_LT(first_mask[parts.present[p - 1].signature], first_mask[part.signature]) << "query " << q;
      }
    }
  }
}

TEST_F(QueryParts, MasksTellWhichPartFitsInWhich) {
  for (const char* query : queries) {
    query_parts parts = all_parts_of(query);
    // Skips the 14-letter query, whose 2 * 4 * 3 * 2 * 3 * 2 * 2 * 3 * 2 parts would make the
    // pairwise check too slow; its indices are taken as positions in present.
    if (parts.part_count > 500) continue;  // every pair is checked
    const std::size_t distinct = parts.distinct_letters.size();
    for (std::size_t i = 0; i < parts.present.size(); ++i)
      for (std::size_t j = 0; j < parts.present.size(); ++j) {
        bool fits = true;
        for (std::size_t letter = 0; letter < distinct; ++letter)
          fits = fits && digits_of(parts, j)[letter] <= digits_of(parts, i)[letter];
        // A mask is a subset of another exactly when no letter count exceeds the other's.
        EXPECT_EQ((parts.present[j].mask & ~parts.present[i].mask) == 0, fits)
            << "query " << query << ", " << parts.present[j].signature << " in " << parts.present[i].signature;
      }
  }
}

TEST_F(QueryParts, RanksFollowTheSignatures) {
  for (const char* query : queries) {
    query_parts parts = all_parts_of(query);
    std::vector<std::string> by_rank(parts.present.size());
    // at throws for a rank outside 0 to present.size() - 1, so ranks must be positions.
    for (const present_part& part : parts.present) by_rank.at(part.rank) = part.signature;
    EXPECT_TRUE(std::is_sorted(by_rank.begin(), by_rank.end())) << "query " << query;
    // Sorted and without duplicates: the ranks order the signatures strictly.
    EXPECT_EQ(std::set<std::string>(by_rank.begin(), by_rank.end()).size(), by_rank.size()) << "query " << query;
  }
}

TEST_F(QueryParts, LookingUpAndScanningAgree) {
  std::mt19937 pick(99);
  std::vector<std::string> words(3000);
  // Seeded, so every run builds the same dictionary of 3000 random words of 1 to 7 letters.
  for (std::string& word : words) word = random_word(pick, 1 + pick() % 7, "abcdeilnst");
  // The empty word is added too, and it must not turn up as a part in either search.
  words.push_back("");
  add_all(words);
  for (const char* query : queries) {
    query_parts looked_up = parts_of(query, presence_search::look_up_each_part);
    query_parts scanned = parts_of(query, presence_search::scan_dictionary);
    EXPECT_EQ(described(looked_up), described(scanned)) << "query " << query;
    EXPECT_EQ(looked_up.place, scanned.place) << "query " << query;
    // parts_of with no search given must list the same parts as the scan.
    EXPECT_EQ(described(parts_of(query)), described(scanned)) << "query " << query;
  }
}

// abbc has the letters a, b, c with 1, 2 and 1 copies: place values 1, 2 and 6.
TEST_F(QueryParts, EveryPartTheDictionaryHoldsInIndexOrder) {
  // "abbcc", "x" and "abbcx" do not fit in the query, and "" is not a part, so none of them is
  // listed.
  add_all({"", "cab", "a", "ba", "x", "bb", "abbcc", "c", "abc", "ab", "abbcx"});
  // Query "cbab" has signature "abbc" with place values 1, 2 and 6: "bb" is 2 * 2 = 4 and "abc" is
  // 1 + 2 + 6 = 9; "ab" holds "ab" and "ba", and "abc" holds "abc" and "cab".
  const std::vector<std::string> expected = {"1 a a 1", "3 ab ab 2", "4 bb bb 1", "6 c c 1", "9 abc abc 2"};
  const std::set<std::uint32_t> listed = {1, 3, 4, 6, 9};  // the indices above
  for (presence_search how : {presence_search::look_up_each_part, presence_search::scan_dictionary}) {
    query_parts parts = parts_of("cbab", how);
    EXPECT_EQ(described(parts), expected) << "search " << static_cast<int>(how);
    for (std::uint32_t i = 0; i < parts.part_count; ++i)
      EXPECT_EQ(parts.place[i] != absent, listed.count(i) == 1) << "search " << static_cast<int>(how) << ", part " << i;
  }
}

// Only the queries a search divides have their parts listed.
TEST_F(QueryParts, NoPartsOutsideTheQueriesTheSearchesDivide) {
  add_all(every_part_of("abc"));
  const struct {
    const char* name;
    std::string query;
  } cases[] = {{"empty", ""},
               {"one byte", "a"},
               {"a capital", "aBc"},
               {"a high byte", "ab\xe9"},
               {"too long", std::string(longest_divided_query + 1, 'a')}};
  // The query is still set to the signature even when no parts are listed.
  for (const auto& c : cases) {
    query_parts parts = parts_of(c.query);
    EXPECT_EQ(parts.query, signature_of(c.query)) << "case " << c.name;
    EXPECT_TRUE(parts.present.empty()) << "case " << c.name;
  }
  // A run of a's at the longest length is still divided, and of the parts of "abc" only "a" fits
  // it.
  EXPECT_EQ(parts_of(std::string(longest_divided_query, 'a')).present.size(), 1u) << "case longest, only a present";
}

}  // namespace
