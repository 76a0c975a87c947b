/*
 * Checks the letter helpers against tables. is_letter accepts exactly the bytes a to z.
 * is_plain_lowercase accepts a text only when every byte is such a letter, and the empty text
 * counts as plain. same_letters holds only when both words use each letter the same number of
 * times.
 */
#include "dictionary/letters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Letters, OnlyTheBytesAToZAreLetters) {
  for (int byte = 0; byte < 256; ++byte) {
    char c = static_cast<char>(byte);
    EXPECT_EQ(is_letter(c), byte >= 'a' && byte <= 'z') << "byte " << byte;
    // Appending each byte to a plain prefix ties is_plain_lowercase to is_letter for all 256 byte
    // values, the zero byte and bytes above 127 included.
    EXPECT_EQ(is_plain_lowercase(std::string("ab") + c), is_letter(c)) << "byte " << byte;
  }
}

TEST(Letters, PlainLowercaseTexts) {
  struct text_case {
    std::string text;
    bool plain;
  } cases[] = {
      {"", true},
      {"listen", true},
      {"zyxwvutsrqponmlkjihgfedcba", true},
      {"Listen", false},
      {"ten nis", false},
      {"a-b", false},
      {"caf\xc3\xa9", false},
      {std::string("a\0b", 3), false},
      {"a\r", false},
  };
  for (const text_case& c : cases) EXPECT_EQ(is_plain_lowercase(c.text), c.plain) << "text \"" << c.text << "\"";
}

TEST(Letters, SameLettersComparesMultisets) {
  struct pair_case {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"", "", true},         {"listen", "silent", true}, {"noon", "onon", true}, {"ab", "abb", false},
      {"abb", "ab", false},   {"aab", "abb", false},      {"a", "", false},       {"", "a", false},
      {"stop", "post", true}, {"stop", "spots", false},
  };
  for (const pair_case& c : cases) EXPECT_EQ(same_letters(c.a, c.b), c.same) << c.a << " and " << c.b;
}

}  // namespace
