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

TEST(LettersHash, SameForEveryArrangementAndDifferentForOtherLetters) {
  std::map<std::uint64_t, std::string> signature_of_hash;
  for (const std::string& word : all_words(6, 5)) {
    std::optional<std::uint64_t> hash = letters_hash(word);
    ASSERT_TRUE(hash) << "word " << word;
    auto at = signature_of_hash.emplace(*hash, signature_of(word)).first;
    EXPECT_EQ(at->second, signature_of(word)) << "word " << word << " shares its hash with other letters";
  }
  // The letters a..f, up to five of them: 462 multisets.
  EXPECT_EQ(signature_of_hash.size(), 462u);
}

TEST(LettersHash, NothingForAWordWithAByteThatIsNoLetter) {
  for (const char* word : {"A", "listeN", "a b", "caf\xe9", "a-b", "x1", "`", "{", "\n"})
    EXPECT_FALSE(letters_hash(word)) << "word " << word;
  EXPECT_TRUE(letters_hash(""));
  EXPECT_TRUE(letters_hash("az"));
}

TEST(WordHash, DiffersForEveryArrangement) {
  std::map<std::uint64_t, std::string> word_of_hash;
  for (const std::string& word : all_words(5, 5)) {
    auto [at, is_new] = word_of_hash.emplace(word_hash(word), word);
    EXPECT_TRUE(is_new) << "words " << at->second << " and " << word << " share a hash";
  }
}

}  // namespace
