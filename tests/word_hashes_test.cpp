#include "dictionary/word_hashes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "dictionary/signature_dictionary.h"

namespace {

// Every word of up to `longest` letters over the first `letters` letters.
std::vector<std::string> all_words(int letters, std::size_t longest) {
  std::vector<std::string> words = {""};
  for (std::size_t at = 0; at < words.size(); ++at) {
    if (words[at].size() == longest) continue;
    for (int l = 0; l < letters; ++l) words.push_back(words[at] + static_cast<char>('a' + l));
  }
  return words;
}

TEST(WordKeys, LettersHashIsTheSameForEveryArrangementAndDiffersForOtherLetters) {
  std::map<std::uint64_t, std::string> signature_of_hash;
  for (const std::string& word : all_words(6, 5)) {
    std::optional<word_keys> keys = keys_of(word);
    ASSERT_TRUE(keys) << "word " << word;
    auto at = signature_of_hash.emplace(keys->letters, signature_of(word)).first;
    EXPECT_EQ(at->second, signature_of(word)) << "word " << word << " shares its hash with other letters";
  }
  // The letters a..f, up to five of them: 462 multisets.
  EXPECT_EQ(signature_of_hash.size(), 462u);
}

// Words of one length order as their exact keys: the dictionary sorts groups by key.
TEST(WordKeys, ExactKeysAreEqualOnlyForEqualWordsAndOrderAsTheWords) {
  std::map<std::uint64_t, std::string> word_of_key;
  for (const std::string& word : all_words(5, 5)) {
    std::uint64_t key = keys_of(word)->word;
    ASSERT_TRUE(is_exact(key)) << "word " << word;
    char spelled[16];
    EXPECT_EQ(std::string(spelled, spell_exact_key(key, spelled)), word) << "the key spelled";
    auto [at, is_new] = word_of_key.emplace(key, word);
    EXPECT_TRUE(is_new) << "words " << at->second << " and " << word << " share a key";
  }
  const std::string* previous = nullptr;
  for (const auto& [key, word] : word_of_key) {  // ascending keys: shorter words first
    if (previous) {
      EXPECT_LE(previous->size(), word.size()) << "key order";
      if (previous->size() == word.size()) {
        EXPECT_LT(*previous, word) << "key order";
      }
    }
    previous = &word;
  }
  // The longest exact keys, with the greatest letter first, last or everywhere, and the
  // shortest word that is not exact.
  struct length_case {
    std::string word;
    bool exact;
  } cases[] = {{std::string(exact_letters, 'z'), true},
               {"z" + std::string(exact_letters - 1, 'a'), true},
               {"a" + std::string(exact_letters - 1, 'z'), true},
               {std::string(exact_letters + 1, 'a'), false}};
  for (const length_case& c : cases) {
    std::uint64_t key = keys_of(c.word)->word;
    EXPECT_EQ(is_exact(key), c.exact) << "word " << c.word;
    char spelled[16];
    if (c.exact) {
      EXPECT_EQ(std::string(spelled, spell_exact_key(key, spelled)), c.word) << "word " << c.word;
    }
  }
}

TEST(WordKeys, NothingForAWordWithAByteThatIsNoLetter) {
  for (const char* word : {"A", "listeN", "a b", "caf\xe9", "a-b", "x1", "`", "{", "\n", "abcdefghijklmnopq!"})
    EXPECT_FALSE(keys_of(word)) << "word " << word;
  EXPECT_TRUE(keys_of(""));
  EXPECT_TRUE(keys_of("az"));
}

TEST(WordHash, DiffersForEveryArrangement) {
  std::map<std::uint64_t, std::string> word_of_hash;
  for (const std::string& word : all_words(5, 5)) {
    auto [at, is_new] = word_of_hash.emplace(word_hash(word), word);
    EXPECT_TRUE(is_new) << "words " << at->second << " and " << word << " share a hash";
  }
}

}  // namespace
