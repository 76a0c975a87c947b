/*
 * Helpers that build test inputs: a word of random bytes from an alphabet, every arrangement of
 * some letters, and a text cut at its line feeds.
 */
#include "test_words.h"

#include <algorithm>

std::string random_word(std::mt19937& pick, std::size_t length, std::string_view alphabet) {
  std::string word(length, ' ');
  for (char& c : word) c = alphabet[pick() % alphabet.size()];
  return word;
}

std::vector<std::string> permutations_of(std::string letters) {
  // Sorted first, so the do-while starts at the least arrangement and stops when next_permutation
  // wraps back to it.
  std::sort(letters.begin(), letters.end());
  std::vector<std::string> all;
  do all.push_back(letters);
  while (std::next_permutation(letters.begin(), letters.end()));
  return all;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t stop = text.find('\n', start);
    if (stop == std::string::npos) stop = text.size();
    lines.push_back(text.substr(start, stop - start));
    start = stop + 1;
  }
  return lines;
}
