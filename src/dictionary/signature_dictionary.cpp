#include "dictionary/signature_dictionary.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <vector>

#include "dictionary/slot_table.h"
#include "dictionary/text_arena.h"
#include "dictionary/word_hashes.h"

namespace {

// How the dictionary is shaped, and why. Figures from bench/run: BENCH_FIGURES.
//  - One rule for every signature. While words are added only a table of words is kept:
//    a word of up to 12 letters is its own exact key, so a repeat costs the one cache
//    miss of its slot and no text is read. Words longer than that (16% of
//    american-english-insane, none of the generated list) keep their text, and their
//    key points there. Nothing per signature is kept while adding.
//  - finish_adding_words groups each part's words by signature, puts each group in order
//    and writes out the words' text, each group's words one after another: a signature
//    is then its group's start in the text and its word count, and no word has an offset
//    or a link of its own. What remains is the text, a table of signatures (8-byte
//    slots) and a 4-byte start per group.
//  - Words are split into 256 parts by the hash of their letters, so that the words of a
//    signature share a part. Finishing takes one part at a time, in tables small enough
//    for the cache, and frees each part's word table before the next part's text is
//    written: the peak stays near the final size.
//  - Discarded: sorted chains of words checked word by word, with a second table for
//    signatures past 32 words (the build before: a cache miss a word for each text it
//    read); a table of signatures kept while adding (a second miss a word, and more
//    memory at the peak than the list's bytes allow).

constexpr std::size_t part_count = 256;

// The low bits of a word's letters hash choose its part; 32 high ones, made odd so never
// 0, stand for its signature there. A match of those bits is confirmed by the letters.
std::size_t part_of(std::uint64_t letters) { return static_cast<std::size_t>(letters % part_count); }
std::uint32_t letters_bits(std::uint64_t letters) { return static_cast<std::uint32_t>(letters >> 32) | 1; }

// A word: its exact key, or for a longer word (offset + 1) * 2^32 + 32 bits of its
// word_hash, its text at that offset in long_words; and its letters_bits, or once its
// group is known, the group's number in the part.
struct word_slot {
  std::uint32_t key_low, key_high;
  std::uint32_t letters;
};
std::uint64_t key_of(const word_slot& slot) { return std::uint64_t{slot.key_high} << 32 | slot.key_low; }
// Exact keys are placed by their mix, the others by their lower half, which a lookup knows.
std::uint64_t placement(std::uint64_t key) { return mix(is_exact(key) ? key : key & 0xFFFFFFFFu); }
auto word_placement = [](const word_slot& slot) { return placement(key_of(slot)); };

// A signature: its letters_bits and its group of words.
struct signature_slot {
  std::uint32_t letters;
  std::uint32_t group;
};
std::uint64_t key_of(const signature_slot& slot) { return slot.letters; }
auto signature_placement = [](const signature_slot& slot) { return std::uint64_t{slot.letters} << 32; };

struct signature_dictionary_state {
  // While words are added: each part's words, and the text of the long ones.
  std::array<slot_table<word_slot>, part_count> words;
  text_arena long_words;
  // Once finished: each part's signatures; every group's words in text, one after
  // another and ascending, starting at group_start[group], with one start past the last.
  std::array<slot_table<signature_slot>, part_count> signatures;
  text_arena text;
  std::vector<std::uint32_t> group_start = {0};
  bool finished = true;
};

signature_dictionary_state signature_dictionary;

const char* long_text(std::uint64_t key) {
  return text_at(signature_dictionary.long_words, static_cast<std::uint32_t>(key >> 32) - 1);
}

// The word of a key, spelled into `spelled` (16 bytes, all written) when exact.
std::string_view word_of(std::uint64_t key, char* spelled) {
  if (!is_exact(key)) return long_text(key);
  std::size_t length = exact_length(key);
  std::uint64_t letters = length == 0 ? 0 : key << (64 - 5 * length);  // the first letter in the top 5 bits
  for (int i = 0; i < 16; ++i, letters <<= 5) spelled[i] = static_cast<char>('a' - 1 + (letters >> 59));
  return {spelled, length};
}

bool same_letters_of(std::uint64_t a, std::uint64_t b) {
  char a_spelled[16], b_spelled[16];
  return same_letters(word_of(a, a_spelled), word_of(b, b_spelled));
}

word_set group_words(const text_arena& text, const std::vector<std::uint32_t>& group_start, std::size_t group) {
  const char* first = text_at(text, group_start[group]);
  std::size_t length = std::strlen(first);
  return {first, static_cast<int>((group_start[group + 1] - group_start[group]) / (length + 1)), length};
}

bool add_to_part(slot_table<word_slot>& words, std::string_view word, word_keys keys) {
  make_room(words, words.size + 1, word_placement);
  const std::uint64_t key = keys.word;
  word_slot& slot = find_slot(words, placement(key), [&](const word_slot& stored) {
    return is_exact(key) ? key_of(stored) == key
                         : stored.key_low == key && !is_exact(key_of(stored)) && word == long_text(key_of(stored));
  });
  if (key_of(slot) != 0) return false;
  auto& d = signature_dictionary;
  if (!is_exact(key) && d.long_words.size >= 0x7FFFFFFFu) throw std::bad_alloc();  // a long key stays below exact_bit
  std::uint64_t stored = is_exact(key) ? key : (std::uint64_t{store_text(d.long_words, word)} + 1) << 32 | key;
  slot = {static_cast<std::uint32_t>(stored), static_cast<std::uint32_t>(stored >> 32), letters_bits(keys.letters)};
  ++words.size;
  return true;
}

// Takes words again after finish_adding_words: every word goes back into its part.
void reopen() {
  auto& d = signature_dictionary;
  text_arena text = std::move(d.text);
  std::vector<std::uint32_t> group_start = std::move(d.group_start);
  d = signature_dictionary_state{};
  d.finished = false;
  for (std::size_t group = 0; group + 1 < group_start.size(); ++group)
    for (std::string_view word : group_words(text, group_start, group)) {
      word_keys keys = *keys_of(word);
      add_to_part(d.words[part_of(keys.letters)], word, keys);
    }
}

// What finishing works in, kept from part to part.
struct finishing_scratch {
  std::vector<std::uint64_t> first_word;  // by group: its first word's key
  std::vector<std::uint32_t> ends;        // by group: its word count, then where it ends in keys
  std::vector<std::uint64_t> keys;        // the words' keys, group by group
};

// Numbers the signatures of the part's words, on from the groups so far, in the part's
// table of signatures; each word's slot then keeps its group's number in the part.
void number_groups(slot_table<word_slot>& words, slot_table<signature_slot>& signatures, finishing_scratch& scratch) {
  const auto first_group = static_cast<std::uint32_t>(signature_dictionary.group_start.size() - 1);
  make_room(signatures, words.size, signature_placement);  // the most it can need
  scratch.first_word.clear();
  scratch.ends.clear();
  for (word_slot* word = words.slots.get(); word != words.slots.get() + words.capacity; ++word) {
    const std::uint64_t key = key_of(*word);
    if (key == 0) continue;
    signature_slot& slot = find_slot(signatures, std::uint64_t{word->letters} << 32, [&](const signature_slot& s) {
      return s.letters == word->letters && same_letters_of(key, scratch.first_word[s.group - first_group]);
    });
    if (key_of(slot) == 0) {
      slot = {word->letters, first_group + static_cast<std::uint32_t>(signatures.size++)};
      scratch.first_word.push_back(key);
      scratch.ends.push_back(0);
    }
    word->letters = slot.group - first_group;
    ++scratch.ends[word->letters];
  }
}

// Lays the part's words' keys out group by group in scratch.keys.
void lay_out_groups(const slot_table<word_slot>& words, finishing_scratch& scratch) {
  std::uint32_t end = 0;
  for (std::uint32_t& count : scratch.ends) count = end += count;  // where each group ends
  scratch.keys.resize(end);
  for (const word_slot* word = words.slots.get(); word != words.slots.get() + words.capacity; ++word)
    if (key_of(*word) != 0) scratch.keys[--scratch.ends[word->letters]] = key_of(*word);
  for (std::size_t group = 0; group + 1 < scratch.ends.size(); ++group) scratch.ends[group] = scratch.ends[group + 1];
  if (!scratch.ends.empty()) scratch.ends.back() = end;
}

// Writes each group's words, ascending, after the text so far.
void write_groups(finishing_scratch& scratch) {
  auto& d = signature_dictionary;
  auto length_of = [](std::uint64_t key) { return is_exact(key) ? exact_length(key) : std::strlen(long_text(key)); };
  // Words are spelled 16 bytes at a time, into room made once.
  reserve_text(d.text, d.text.size + 16 + scratch.keys.size() * (exact_letters + 1) + d.long_words.size);
  char* const text = d.text.bytes.get();  // a char store could change any field: a local
  std::size_t size = d.text.size;
  for (std::uint32_t group = 0, first = 0; group < scratch.ends.size(); first = scratch.ends[group++]) {
    auto begin = scratch.keys.begin() + first, end = scratch.keys.begin() + scratch.ends[group];
    if (is_exact(*begin))
      std::sort(begin, end);
    else
      std::sort(begin, end, [](std::uint64_t a, std::uint64_t b) { return std::strcmp(long_text(a), long_text(b)) < 0; });
    const std::size_t length = length_of(*begin);
    for (auto key = begin; key != end; ++key, size += length + 1) {
      if (is_exact(*key))
        word_of(*key, text + size);
      else
        std::memcpy(text + size, long_text(*key), length);
      text[size + length] = '\0';
    }
    if (size > 0xFFFFFFFFu) throw std::bad_alloc();
    d.group_start.push_back(static_cast<std::uint32_t>(size));
  }
  d.text.size = size;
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
  auto& d = signature_dictionary;
  if (d.finished) reopen();
  // Most of the cost of adding a word is fetching its slot from memory. Hashing a batch
  // of words ahead and asking for their slots early lets those fetches overlap: without
  // it loading (bench/run's ab) takes 11% longer on american-english-insane, 33% longer
  // on the 10M list.
  constexpr std::size_t ahead = 16;
  std::optional<word_keys> keys[ahead];
  std::size_t added = 0;
  for (std::size_t first = 0; first < count; first += ahead) {
    std::size_t batch = std::min(ahead, count - first);
    for (std::size_t i = 0; i < batch; ++i)  // a byte outside a..z leaves a word out
      if ((keys[i] = keys_of(words[first + i])))
        prefetch_home_slot(d.words[part_of(keys[i]->letters)], placement(keys[i]->word));
    for (std::size_t i = 0; i < batch; ++i)
      if (keys[i] && add_to_part(d.words[part_of(keys[i]->letters)], words[first + i], *keys[i])) ++added;
  }
  return added;
}

void finish_adding_words() {
  auto& d = signature_dictionary;
  if (d.finished) return;
  // Room for as many groups as there are words: the vector is never copied as it grows.
  std::size_t words = 0;
  for (const auto& part : d.words) words += part.size;
  d.group_start.reserve(d.group_start.size() + words);
  finishing_scratch scratch;
  for (std::size_t part = 0; part < part_count; ++part) {
    number_groups(d.words[part], d.signatures[part], scratch);
    lay_out_groups(d.words[part], scratch);
    write_groups(scratch);
    d.words[part] = {};
  }
  d.long_words = {};
  d.finished = true;
}

void expect_word_list_bytes(std::size_t bytes) {
  // Words are guessed from a typical line of ten bytes. Slots placed at random touch
  // every page of a table, so a guess too large costs memory; too small, the parts grow:
  // without the guess loading takes 26% longer on american-english-insane, 36% longer
  // on the 10M list.
  auto& d = signature_dictionary;
  if (d.finished) reopen();
  for (auto& words : d.words) make_room(words, words.size + bytes / 10 / part_count, word_placement);
}

std::optional<word_set> find(std::string_view key) {
  // Only keys of ascending letters are ever stored.
  for (std::size_t i = 1; i < key.size(); ++i)
    if (key[i] < key[i - 1]) return std::nullopt;
  std::optional<word_keys> keys = keys_of(key);
  if (!keys) return std::nullopt;
  const auto& d = signature_dictionary;
  assert(d.finished && "finish_adding_words must follow the last add_word");
  const slot_table<signature_slot>& signatures = d.signatures[part_of(keys->letters)];
  if (signatures.size == 0) return std::nullopt;
  const std::uint32_t bits = letters_bits(keys->letters);
  const signature_slot& slot = find_slot(signatures, std::uint64_t{bits} << 32, [&](const signature_slot& s) {
    return s.letters == bits && same_letters(key, text_at(d.text, d.group_start[s.group]));
  });
  if (key_of(slot) == 0) return std::nullopt;
  return group_words(d.text, d.group_start, slot.group);
}

std::size_t signature_count() { return signature_dictionary.group_start.size() - 1; }

word_set signature_words(std::size_t i) {
  const auto& d = signature_dictionary;
  assert(d.finished && "finish_adding_words must follow the last add_word");
  return group_words(d.text, d.group_start, i);
}

void clear_dictionary() { signature_dictionary = signature_dictionary_state{}; }
