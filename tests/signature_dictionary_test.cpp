#include "dictionary/signature_dictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "dictionary/word_hashes.h"
#include "test_words.h"

namespace {

std::vector<std::string> words_of(const word_set& words) { return {words.begin(), words.end()}; }

// Every ordering of letters (all different), shuffled.
std::vector<std::string> shuffled_permutations(const std::string& letters, unsigned seed) {
  std::vector<std::string> all = permutations_of(letters);
  std::mt19937 pick(seed);
  std::shuffle(all.begin(), all.end(), pick);
  return all;
}

class SignatureDictionary : public testing::Test {
 protected:
  void SetUp() override { clear_dictionary(); }
  void TearDown() override { clear_dictionary(); }
};

TEST(SignatureOf, SortsBytesAscendingAsUnsignedValues) {
  struct case_row {
    std::string word, expected;
  } cases[] = {
      {"", ""},
      {"a", "a"},
      {"noon", "nnoo"},
      {"listen", "eilnst"},
      {"zyxwvutsrqponmlkjihgfedcba", "abcdefghijklmnopqrstuvwxyz"},
      {"b\xff"
       "a\x01",
       "\x01"
       "ab\xff"},
  };
  for (const case_row& c : cases) EXPECT_EQ(signature_of(c.word), c.expected) << "word " << c.word;
}

TEST_F(SignatureDictionary, AddWordTellsWhetherTheWordIsNew) {
  EXPECT_TRUE(add_word("listen"));
  EXPECT_TRUE(add_word("silent"));
  EXPECT_FALSE(add_word("listen"));
  finish_adding_words();
  auto words = find("eilnst");
  ASSERT_TRUE(words);
  EXPECT_EQ(words_of(*words), (std::vector<std::string>{"listen", "silent"}));
  EXPECT_EQ(signature_count(), 1u);
}

TEST_F(SignatureDictionary, WordsAreListedAscendingWhateverTheOrderAdded) {
  for (const char* word : {"tinsel", "silent", "listen", "inlets", "enlist"}) add_word(word);
  add_word("stop");
  finish_adding_words();
  EXPECT_EQ(words_of(*find("eilnst")), (std::vector<std::string>{"enlist", "inlets", "listen", "silent", "tinsel"}));
  // A word added after a lookup shows up in the next one.
  add_word("elints");
  finish_adding_words();
  EXPECT_EQ(find("eilnst")->size(), 6);
  EXPECT_EQ(words_of(*find("opst")), (std::vector<std::string>{"stop"}));
}

TEST_F(SignatureDictionary, TheEmptyWordHasTheEmptySignature) {
  EXPECT_FALSE(find(""));
  EXPECT_TRUE(add_word(""));
  EXPECT_FALSE(add_word(""));
  finish_adding_words();
  auto words = find("");
  ASSERT_TRUE(words);
  EXPECT_EQ(words_of(*words), (std::vector<std::string>{""}));
}

TEST_F(SignatureDictionary, FindNeverCreatesEntries) {
  add_word("listen");
  add_word("a");
  finish_adding_words();
  const char* absent[] = {"eilnsx", "tsnlie", "ab", "", "EILNST", "eiln st", "a\xff", "aa", "eilnstt"};
  for (int round = 0; round < 3; ++round)
    for (const char* key : absent) EXPECT_FALSE(find(key)) << "key " << key;
  EXPECT_EQ(signature_count(), 2u);
  EXPECT_TRUE(find("a"));
  EXPECT_TRUE(find("eilnst"));
}

TEST_F(SignatureDictionary, OnlyPlainLowercaseWordsAreStored) {
  for (const char* word : {"Listen", "ten nis", "caf\xe9", "a-b", "x1"}) EXPECT_FALSE(add_word(word)) << word;
  EXPECT_EQ(signature_count(), 0u);
}

// Thousands of words of one signature, each added twice and mixed with another family:
// each is counted once and they are listed ascending.
TEST_F(SignatureDictionary, ASignatureOfThousandsOfWordsListsThemAscendingOnce) {
  std::vector<std::string> all = shuffled_permutations("abcdefg", 7);
  const std::vector<std::string> others = shuffled_permutations("hijk", 8);
  std::size_t added = 0;
  for (int round = 0; round < 2; ++round)
    for (std::size_t i = 0; i < all.size(); ++i) {
      added += add_word(all[i]);
      if (i < others.size()) added += add_word(others[i]);
    }
  EXPECT_EQ(added, all.size() + others.size());
  finish_adding_words();
  std::sort(all.begin(), all.end());
  EXPECT_EQ(words_of(*find("abcdefg")), all);
  EXPECT_EQ(find("hijk")->size(), 24);
  EXPECT_EQ(signature_count(), 2u);
}

// Words past 12 letters are kept by their text, not by an exact key: families, repeats,
// order and lookups work the same for them, beside a 12-letter word of their letters.
TEST_F(SignatureDictionary, LongWordsStayExact) {
  const std::vector<std::string> family = {"counterrevolutionary", "revolutionarycounter", "aonrtecryoiuvlonrteu"};
  for (const std::string& word : family) EXPECT_TRUE(add_word(word)) << word;
  EXPECT_FALSE(add_word("counterrevolutionary"));
  EXPECT_TRUE(add_word("abcdefghijklm"));  // 13 letters
  EXPECT_TRUE(add_word("abcdefghijkl"));   // 12: exact
  EXPECT_TRUE(add_word("abcdefghijkml"));  // another 13-letter word of the same letters
  finish_adding_words();
  std::vector<std::string> sorted = family;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(words_of(*find(signature_of(family[0]))), sorted);
  EXPECT_EQ(words_of(*find("abcdefghijklm")), (std::vector<std::string>{"abcdefghijklm", "abcdefghijkml"}));
  EXPECT_EQ(words_of(*find("abcdefghijkl")), (std::vector<std::string>{"abcdefghijkl"}));
  EXPECT_FALSE(find("abcdefghijklmn"));
  EXPECT_EQ(signature_count(), 3u);
}

// The searches only read: a large family's new words are put in order when adding ends,
// and every lookup after that sees the same ascending list.
TEST_F(SignatureDictionary, WordsAddedAfterALookupAreInOrderWhenAddingEndsAgain) {
  const std::vector<std::string> all = shuffled_permutations("abcde", 11);
  std::vector<std::string> added;
  for (std::size_t half : {all.size() / 2, all.size()}) {
    while (added.size() < half) add_word(added.emplace_back(all[added.size()]));
    finish_adding_words();
    std::vector<std::string> expected = added;
    std::sort(expected.begin(), expected.end());
    for (int lookup = 0; lookup < 2; ++lookup)
      EXPECT_EQ(words_of(*find("abcde")), expected) << added.size() << " words, lookup " << lookup;
    EXPECT_EQ(words_of(signature_words(0)), expected) << added.size() << " words";
  }
}

// Words whose hashes collide where the dictionary keeps them: two 13-letter anagrams with
// the same 32 bits of word hash (kept by their text), and two signatures of other letters
// in the same part (of 256) with the same 32 bits of letters hash. The text and the
// letters settle each.
TEST_F(SignatureDictionary, WordsWhoseHashesCollideStayApart) {
  struct collision_case {
    const char* name;
    std::string a, b;
    bool anagrams;
  } cases[] = {{"same word hash", "efmlijhadkgcb", "dibljkhagcmef", true},
               {"same letters hash in one part", "dejmnqrrss", "ceffjjqqsx", false}};
  for (const collision_case& c : cases) {
    clear_dictionary();
    word_keys a = *keys_of(c.a), b = *keys_of(c.b);
    if (c.anagrams) {
      ASSERT_EQ(a.word, b.word) << "case " << c.name << ": the keys no longer collide";
    } else {
      ASSERT_EQ(a.letters % 256, b.letters % 256) << "case " << c.name << ": the parts no longer collide";
      ASSERT_EQ(a.letters >> 32 | 1, b.letters >> 32 | 1) << "case " << c.name << ": the bits no longer collide";
    }
    EXPECT_TRUE(add_word(c.a)) << "case " << c.name;
    EXPECT_TRUE(add_word(c.b)) << "case " << c.name;
    finish_adding_words();
    std::vector<std::string> a_family = words_of(*find(signature_of(c.a)));
    EXPECT_EQ(a_family.size(), c.anagrams ? 2u : 1u) << "case " << c.name;
    EXPECT_EQ(words_of(*find(signature_of(c.b))).size(), a_family.size()) << "case " << c.name;
  }
}

// Many random words over a few letters: collisions, growth and long families all happen.
TEST_F(SignatureDictionary, AgreesWithAnOrderedMapOfOrderedSets) {
  std::mt19937 pick(12345);
  std::map<std::string, std::set<std::string>> expected;
  for (int i = 0; i < 60000; ++i) {
    std::string word = random_word(pick, pick() % 9, "abcde");
    bool is_new = expected[signature_of(word)].insert(word).second;
    ASSERT_EQ(add_word(word), is_new) << "word " << word << " at " << i;
  }
  finish_adding_words();
  ASSERT_EQ(signature_count(), expected.size());
  for (const auto& [key, words] : expected) {
    auto found = find(key);
    ASSERT_TRUE(found) << "key " << key;
    EXPECT_EQ(words_of(*found), std::vector<std::string>(words.begin(), words.end())) << "key " << key;
  }
}

}  // namespace
