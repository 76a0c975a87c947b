#include "dictionary/signature_dictionary.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <vector>

#include "dictionary/slot_table.h"
#include "dictionary/text_arena.h"
#include "dictionary/word_hashes.h"

namespace {

constexpr std::uint32_t chain_end = word_set::no_word;

struct signature_dictionary_state {
  text_arena text;
  std::vector<std::uint32_t> word_offset;  // where each word starts in text

  // The words of a signature form a chain, kept ascending as words are added: the check
  // for a repeat walks the chain anyway, so keeping it sorted costs nothing more, and a
  // lookup hands the chain out as it is.
  std::vector<std::uint32_t> next_word;        // the next greater word under its signature
  std::vector<std::uint32_t> signature_first;  // the smallest word of each signature
  std::vector<std::uint32_t> signature_size;   // how many words each signature holds

  // A signature is found by the multiset of its letters, so neither a word being added
  // nor a key being looked up needs sorting, and no signature string is stored.
  slot_table signature_slots;

  // Signatures that grow past many_words (lists of permutations, not languages) also keep
  // their words in a table and take new words at the front of the chain, which
  // finish_adding_words sorts: loading stays linear however large a signature grows.
  slot_table word_slots;
  std::size_t words_in_table = 0;
  std::vector<bool> signature_unsorted;
  std::vector<std::uint32_t> unsorted_signatures;
};

constexpr std::uint32_t many_words = 32;

signature_dictionary_state signature_dictionary;

const char* word_text(std::uint32_t word) {
  return text_at(signature_dictionary.text, signature_dictionary.word_offset[word]);
}

// The signature whose letters are those of key, or no_entry.
std::uint32_t find_signature(std::string_view key, std::uint64_t letters) {
  const auto& d = signature_dictionary;
  return find_entry(d.signature_slots, hash_bits_of(letters),
                    [&](std::uint32_t sig) { return same_letters(key, word_text(d.signature_first[sig])); });
}

bool in_word_table(std::string_view word) {
  return find_entry(signature_dictionary.word_slots, hash_bits_of(word_hash(word)),
                    [&](std::uint32_t stored) { return compare_text(word, word_text(stored)) == 0; }) != no_entry;
}

void put_in_word_table(std::uint32_t word) {
  auto& d = signature_dictionary;
  make_room(d.word_slots, d.words_in_table + 1);
  insert_entry(d.word_slots, word, hash_bits_of(word_hash(word_text(word))));
  ++d.words_in_table;
}

template <typename T>
void reserve_more(std::vector<T>& items, std::size_t more) {
  std::size_t needed = items.size() + more;
  if (needed > items.capacity()) items.reserve(std::max(needed, items.capacity() + items.capacity() / 2));
}

// Stores a word's text; the word's number is returned.
std::uint32_t store_word(std::string_view word) {
  auto& d = signature_dictionary;
  auto id = static_cast<std::uint32_t>(d.word_offset.size());
  if (id == chain_end) throw std::bad_alloc();
  d.word_offset.push_back(store_text(d.text, word));
  return id;
}

std::uint32_t new_signature(std::string_view word, std::uint64_t letters) {
  auto& d = signature_dictionary;
  auto sig = static_cast<std::uint32_t>(d.signature_size.size());
  d.signature_first.push_back(store_word(word));
  d.next_word.push_back(chain_end);
  d.signature_size.push_back(1);
  d.signature_unsorted.push_back(false);
  make_room(d.signature_slots, sig + 1);
  insert_entry(d.signature_slots, sig, hash_bits_of(letters));
  return sig;
}

// Adds a word to a large signature: checked in the word table, put first in the chain.
bool add_to_large_signature(std::string_view word, std::uint32_t sig) {
  auto& d = signature_dictionary;
  if (in_word_table(word)) return false;
  std::uint32_t id = store_word(word);
  d.next_word.push_back(d.signature_first[sig]);
  d.signature_first[sig] = id;
  if (!d.signature_unsorted[sig]) {
    d.signature_unsorted[sig] = true;
    d.unsorted_signatures.push_back(sig);
  }
  ++d.signature_size[sig];
  put_in_word_table(id);
  return true;
}

// Links a word into its place in the signature's ascending chain, unless it is there.
bool add_to_signature(std::string_view word, std::uint32_t sig) {
  auto& d = signature_dictionary;
  if (d.signature_size[sig] >= many_words) return add_to_large_signature(word, sig);
  std::uint32_t previous = chain_end;  // the word the new one follows; none when it goes first
  std::uint32_t following = d.signature_first[sig];
  for (; following != chain_end; previous = following, following = d.next_word[following]) {
    int order = compare_text(word, word_text(following));
    if (order == 0) return false;
    if (order < 0) break;
  }
  std::uint32_t id = store_word(word);
  d.next_word.push_back(following);
  (previous == chain_end ? d.signature_first[sig] : d.next_word[previous]) = id;
  if (++d.signature_size[sig] == many_words)
    for (std::uint32_t w = d.signature_first[sig]; w != chain_end; w = d.next_word[w]) put_in_word_table(w);
  return true;
}

void sort_chain(std::uint32_t sig) {
  auto& d = signature_dictionary;
  std::vector<std::uint32_t> words;
  for (std::uint32_t w = d.signature_first[sig]; w != chain_end; w = d.next_word[w]) words.push_back(w);
  std::sort(words.begin(), words.end(),
            [](std::uint32_t a, std::uint32_t b) { return std::strcmp(word_text(a), word_text(b)) < 0; });
  d.signature_first[sig] = words.front();
  for (std::size_t i = 0; i + 1 < words.size(); ++i) d.next_word[words[i]] = words[i + 1];
  d.next_word[words.back()] = chain_end;
  d.signature_unsorted[sig] = false;
}

}  // namespace

signature signature_of(std::string_view word) {
  signature sorted(word);
  std::sort(sorted.begin(), sorted.end(),
            [](char a, char b) { return static_cast<unsigned char>(a) < static_cast<unsigned char>(b); });
  return sorted;
}

bool add_word(std::string_view word) { return add_words(&word, 1) == 1; }

std::size_t add_words(const std::string_view* words, std::size_t count) {
  // Most of the cost of adding a word is fetching its home slot from memory. Hashing a
  // few words ahead and asking for their slots early lets those fetches overlap.
  constexpr std::size_t ahead = 16;
  std::optional<std::uint64_t> letters[ahead];
  std::size_t added = 0;
  for (std::size_t first = 0; first < count; first += ahead) {
    std::size_t batch = std::min(ahead, count - first);
    for (std::size_t i = 0; i < batch; ++i) {
      letters[i] = letters_hash(words[first + i]);
      if (letters[i]) prefetch_home_slot(signature_dictionary.signature_slots, hash_bits_of(*letters[i]));
    }
    for (std::size_t i = 0; i < batch; ++i) {
      // The loader hands over only lines of a..z; anything else has no place in the index.
      if (!letters[i]) continue;
      std::string_view word = words[first + i];
      std::uint32_t sig = find_signature(word, *letters[i]);
      if (sig == no_entry) {
        new_signature(word, *letters[i]);
        ++added;
      } else if (add_to_signature(word, sig)) {
        ++added;
      }
    }
  }
  return added;
}

void finish_adding_words() {
  auto& d = signature_dictionary;
  for (std::uint32_t sig : d.unsorted_signatures) sort_chain(sig);
  d.unsorted_signatures.clear();
}

void expect_word_list_bytes(std::size_t bytes) {
  // Text never needs more than the list's bytes; word and signature counts are guessed
  // from a typical line of ten bytes, and a guess too large costs address space, not
  // memory: capacity never used is never touched. Past 64 MiB the dictionary just grows.
  auto& d = signature_dictionary;
  bytes = std::min(bytes, std::size_t{64} << 20);
  std::size_t words = bytes / 10;
  reserve_text(d.text, d.text.size + bytes + 1);
  reserve_more(d.word_offset, words);
  reserve_more(d.next_word, words);
  reserve_more(d.signature_first, words);
  reserve_more(d.signature_size, words);
  make_room(d.signature_slots, d.signature_size.size() + words * 3 / 4 + 1);
}

std::optional<word_set> find(std::string_view key) {
  // Only keys of ascending letters are ever stored.
  for (std::size_t i = 1; i < key.size(); ++i)
    if (key[i] < key[i - 1]) return std::nullopt;
  std::optional<std::uint64_t> letters = letters_hash(key);
  if (!letters) return std::nullopt;
  std::uint32_t sig = find_signature(key, *letters);
  if (sig == no_entry) return std::nullopt;
  return signature_words(sig);
}

const char* word_set::iterator::operator*() const { return word_text(word); }

word_set::iterator& word_set::iterator::operator++() {
  word = signature_dictionary.next_word[word];
  return *this;
}

std::size_t signature_count() { return signature_dictionary.signature_size.size(); }

word_set signature_words(std::size_t i) {
  const auto& d = signature_dictionary;
  assert(d.unsorted_signatures.empty() && "finish_adding_words must follow the last add_word");
  return word_set{d.signature_first[i], static_cast<int>(d.signature_size[i])};
}

void clear_dictionary() { signature_dictionary = signature_dictionary_state{}; }
