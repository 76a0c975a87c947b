// The signature index: every accepted word grouped under its signature, the word's bytes
// in ascending order, so that all the anagrams of a word are found by a single lookup.
// There is one process-wide signature_dictionary. Word-list loading fills it through
// add_words and ends with finish_adding_words, before the first search; the searches
// only read it. Built from letters.h, word_hashes.h (the keys), slot_table.h and
// text_arena.h; signature_dictionary.cpp says why it is shaped as it is.
//
// Promises:
//  - a word is stored once, under its own signature; a present signature has >= 1 word;
//  - only words of the bytes a..z are stored, the empty word included;
//  - find never creates an entry, copies no words and changes nothing;
//  - the words of a present signature are listed in ascending byte order.
#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

using signature = std::string;

// The bytes of word in ascending order of their unsigned values; word is untouched.
signature signature_of(std::string_view word);

// Stores word under its signature. True when the word was not in the dictionary before;
// false also for a word with a byte outside a..z, which is not stored. The next find or
// signature_words REQUIRES finish_adding_words first.
bool add_word(std::string_view word);

// Adds the words in order, exactly as add_word one by one would; returns how many were
// new. Faster for many words at once.
std::size_t add_words(const std::string_view* words, std::size_t count);

// Groups the words by signature, each signature's words ascending, once all are added.
void finish_adding_words();

// The words of one present signature, ascending: all of one length, stored one after
// another, each followed by a zero byte. Valid until the dictionary next changes.
struct word_set {
  const char* first;  // the smallest word
  int count;
  std::size_t length;  // of each word

  struct iterator {
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = const value_type*;
    using reference = value_type;

    const char* word;
    std::size_t length;
    std::string_view operator*() const { return {word, length}; }
    iterator& operator++() {
      word += length + 1;
      return *this;
    }
    bool operator==(const iterator& other) const { return word == other.word; }
    bool operator!=(const iterator& other) const { return word != other.word; }
  };

  iterator begin() const { return {first, length}; }
  iterator end() const { return {first + static_cast<std::size_t>(count) * (length + 1), length}; }
  int size() const { return count; }
};

// A hint that about this many more words are about to be added: the dictionary makes
// room once instead of growing step by step. Like add_word, it takes the dictionary back
// to adding: the next find REQUIRES finish_adding_words first.
void expect_words(std::size_t words);

// The words stored under the signature, or nothing when none are.
std::optional<word_set> find(std::string_view signature);

// How many signatures the dictionary holds.
std::size_t signature_count();

// The words of the i-th signature (0 <= i < signature_count(), in no particular order).
// Lets a search visit every signature once without building its string.
word_set signature_words(std::size_t i);

// Empties the dictionary, as at program start. For the tests.
void clear_dictionary();
