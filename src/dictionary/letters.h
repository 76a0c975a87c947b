// What counts as a letter: the bytes a..z and nothing else, on every platform and in
// every locale. The line rules of the word lists, the index and the searches all ask
// here, so they can never disagree about which words exist.
#pragma once

#include <cstddef>
#include <string_view>

constexpr int letter_count = 26;

constexpr bool is_letter(char c) { return c >= 'a' && c <= 'z'; }

// Whether every byte of text is a letter; true for the empty text.
constexpr bool is_plain_lowercase(std::string_view text) {
  for (char c : text)
    if (!is_letter(c)) return false;
  return true;
}

// Whether the letters of a and the zero-terminated b are the same multiset.
// REQUIRES: a and b are plain lowercase.
inline bool same_letters(std::string_view a, const char* b) {
  int counts[letter_count] = {};
  for (char c : a) ++counts[c - 'a'];
  std::size_t b_size = 0;
  for (; b[b_size] != '\0'; ++b_size) {
    if (b_size == a.size() || --counts[b[b_size] - 'a'] < 0) return false;
  }
  return b_size == a.size();
}
