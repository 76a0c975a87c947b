// The keys and hashes of the index, the same on every run and every platform:
//  - a word's exact key: a word of up to exact_letters letters as a number, 5 bits a
//    letter (a is 1), the first letter highest, with exact_bit set: two keys are equal
//    only when the words are, and words of one length order as their keys;
//  - the hash of its letters: every arrangement of the same letters gets the same value,
//    so a signature is found from any of its words, or itself, without sorting anything;
//  - word_hash hashes the bytes in their order, for words too long for an exact key.
// Hashes are mixed to 64 bits that look random, so that any 32 of them can choose a slot.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "dictionary/letters.h"

constexpr std::size_t exact_letters = 12;
constexpr std::uint64_t exact_bit = std::uint64_t{1} << 63;

inline bool is_exact(std::uint64_t key) { return (key & exact_bit) != 0; }

// Writes the word of an exact key at `out`, 16 bytes whatever its length; returns the
// length.
inline std::size_t spell_exact_key(std::uint64_t key, char* out) {
  std::uint64_t codes = key & ~exact_bit;
  std::size_t length = codes == 0 ? 0 : static_cast<std::size_t>(64 - __builtin_clzll(codes) + 4) / 5;
  std::uint64_t letters = length == 0 ? 0 : codes << (64 - 5 * length);  // the first letter on top
  for (int i = 0; i < 16; ++i, letters <<= 5) out[i] = static_cast<char>('a' - 1 + (letters >> 59));
  return length;
}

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

// The hash of word's bytes in order (FNV-1a, then mixed).
inline std::uint64_t word_hash(std::string_view word) {
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (unsigned char c : word) h = (h ^ c) * 0x100000001B3ull;
  return mix(h);
}

// What the dictionary knows a word by: the hash of its letters, and its exact key or,
// for a longer word, 32 bits of its word_hash.
struct word_keys {
  std::uint64_t letters;
  std::uint64_t word;
};

// A word's keys in one pass over it, or nothing when a byte is not a letter.
inline std::optional<word_keys> keys_of(std::string_view word) {
  std::uint64_t sum = 0;
  std::uint64_t key = 0;
  for (char c : word) {
    if (!is_letter(c)) return std::nullopt;
    sum += letter_keys[c - 'a'];
    key = key << 5 | static_cast<std::uint64_t>(c - 'a' + 1);
  }
  return word_keys{mix(sum + word.size()), word.size() <= exact_letters ? key | exact_bit : word_hash(word) >> 32};
}
