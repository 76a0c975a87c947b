// What counts as a letter: the bytes a..z and nothing else, on every platform and in
// every locale. The line rules of the word lists, the index and the searches all ask
// here, so they can never disagree about which words exist.
#pragma once

#include <string_view>

constexpr int letter_count = 26;

constexpr bool is_letter(char c) { return c >= 'a' && c <= 'z'; }

// Whether every byte of text is a letter; true for the empty text.
constexpr bool is_plain_lowercase(std::string_view text) {
  for (char c : text)
    if (!is_letter(c)) return false;
  return true;
}

// Whether the letters of a and b are the same multiset.
// REQUIRES: a and b are plain lowercase.
inline bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  int counts[letter_count] = {};
  for (char c : a) ++counts[c - 'a'];
  for (char c : b)
    if (--counts[c - 'a'] < 0) return false;
  return true;
}
