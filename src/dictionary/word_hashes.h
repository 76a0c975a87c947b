// The two hashes of the index, the same on every run and every platform:
//  - letters_hash hashes the multiset of a word's letters: every arrangement of the same
//    letters gets the same value, so a signature is found from any of its words, or from
//    the signature itself, without sorting anything;
//  - word_hash hashes the bytes in their order, to tell the words of one signature apart.
// Both mix their result to 64 bits that look random, so that any 32 of them can choose a
// table slot.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "dictionary/letters.h"

namespace word_hashes_detail {

constexpr std::uint64_t mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// A fixed random key per letter; a multiset of letters hashes to the mix of their sum.
constexpr std::array<std::uint64_t, letter_count> letter_keys = [] {
  std::array<std::uint64_t, letter_count> keys{};
  std::uint64_t x = 0;
  for (auto& key : keys) key = mix(x += 0x9E3779B97F4A7C15ull);
  return keys;
}();

}  // namespace word_hashes_detail

// The hash of the multiset of word's letters, or nothing when a byte is not a letter.
inline std::optional<std::uint64_t> letters_hash(std::string_view word) {
  std::uint64_t sum = 0;
  for (char c : word) {
    if (!is_letter(c)) return std::nullopt;
    sum += word_hashes_detail::letter_keys[c - 'a'];
  }
  return word_hashes_detail::mix(sum + word.size());
}

// The hash of word's bytes in order (FNV-1a, then mixed).
inline std::uint64_t word_hash(std::string_view word) {
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (unsigned char c : word) h = (h ^ c) * 0x100000001B3ull;
  return word_hashes_detail::mix(h);
}
