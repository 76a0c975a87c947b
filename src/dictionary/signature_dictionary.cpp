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

// How the dictionary is shaped, and why (figures: DESIGN_FIGURES).
//  - One rule for every signature. While words are added, the dictionary keeps only a
//    table of words: a word of up to 12 letters is its own exact key, so a repeat is
//    found in the one cache miss of its slot, without reading any text, and nothing is
//    kept per signature. Only a longer word's text is stored, and its key points there.
//  - finish_adding_words groups the words by signature, puts each group in order and
//    writes out the words' text, each group's words one after another: a signature is
//    then its group's start in the text and its word count, and no word has an offset or
//    a link of its own. What remains is the text, a table of signatures (8-byte slots)
//    and a 4-byte start per group.
//  - Words are split into 256 parts by the hash of their letters, so that the words of a
//    signature share a part. Finishing takes one part at a time, in tables small enough
//    for the cache, and frees each part's word table before the next part's text is
//    written: the peak stays near the final size.

constexpr std::size_t part_count = 256;

// The low bits of a letters_hash choose a part; 32 high ones, made odd so never 0, stand
// for the signature in it. A match of those bits is confirmed by comparing letters.
std::size_t part_of(std::uint64_t letters) { return static_cast<std::size_t>(letters % part_count); }
std::uint32_t letters_bits(std::uint64_t letters) { return static_cast<std::uint32_t>(letters >> 32) | 1; }

// A word: its exact key, or for a word longer than exact_letters (offset + 1) * 2^32 + 32
// bits of its word_hash, its text at that offset in long_words; and its letters_bits.
struct word_slot {
  std::uint32_t key_low, key_high;
  std::uint32_t letters;
};
std::uint64_t key_of(const word_slot& slot) { return std::uint64_t{slot.key_high} << 32 | slot.key_low; }
// Exact keys are placed by their mix, the others by their lower half (the word_hash a
// lookup knows).
std::uint64_t placement(std::uint64_t word_key) { return mix(is_exact(word_key) ? word_key : word_key & 0xFFFFFFFFu); }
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

// The word of a key, spelled into `spelled` (at least 16 bytes, all written) when exact.
std::string_view word_of(std::uint64_t key, char* spelled) {
  if (!is_exact(key)) return long_text(key);
  std::size_t length = exact_length(key);
  std::uint64_t letters = length == 0 ? 0 : key << (64 - 5 * length);  // the first letter in the top 5 bits
  for (int i = 0; i < 16; ++i, letters <<= 5) spelled[i] = static_cast<char>('a' - 1 + (letters >> 59));
  return {spelled, length};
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
                         : stored.key_low == key && !is_exact(key_of(stored)) &&
                               compare_text(word, long_text(key_of(stored))) == 0;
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
  // The part's signatures, each with the number of its group in the part; half empty or
  // more, so that a new signature finds its slot at once.
  slot_table<signature_slot> signatures;
  std::vector<std::uint32_t> letters;     // by group: its letters_bits
  std::vector<std::uint64_t> first_word;  // by group: its first word's key
  std::vector<std::uint32_t> next;        // by group: its word count, then where its next word goes
  std::vector<std::uint64_t> word_keys;   // the words' keys in the order of their slots
  std::vector<std::uint32_t> group_of;    // and their groups
  std::vector<std::uint64_t> keys;        // the words' keys, group by group
};

// Whether two words have the same letters, as their keys say.
bool same_letters_of(std::uint64_t a, std::uint64_t b) {
  char a_spelled[16], b_spelled[16];
  return same_letters(word_of(a, a_spelled), word_of(b, b_spelled));
}

// Groups the part's words: fills the part's table of signatures, numbered from the
// groups so far, and puts the words' keys in scratch.keys group by group; returns where
// each group ends there.
std::vector<std::uint32_t> group_part(std::size_t part, finishing_scratch& scratch) {
  auto& d = signature_dictionary;
  const slot_table<word_slot>& words = d.words[part];
  slot_table<signature_slot>& signatures = d.signatures[part];
  make_room(signatures, words.size, signature_placement);  // the most it can need
  const auto first_group = static_cast<std::uint32_t>(d.group_start.size() - 1);
  for (auto* list : {&scratch.first_word, &scratch.word_keys}) list->clear();
  for (auto* list : {&scratch.next, &scratch.group_of}) list->clear();
  for (const word_slot* word = words.slots.get(); word != words.slots.get() + words.capacity; ++word) {
    const std::uint64_t key = key_of(*word);
    if (key == 0) continue;
    signature_slot& slot = find_slot(signatures, std::uint64_t{word->letters} << 32, [&](const signature_slot& s) {
      return s.letters == word->letters && same_letters_of(key, scratch.first_word[s.group - first_group]);
    });
    if (key_of(slot) == 0) {
      slot = {word->letters, first_group + static_cast<std::uint32_t>(signatures.size++)};
      scratch.first_word.push_back(key);
      scratch.next.push_back(0);
    }
    scratch.word_keys.push_back(key);
    scratch.group_of.push_back(slot.group - first_group);
    ++scratch.next[slot.group - first_group];
  }
  std::vector<std::uint32_t> ends(scratch.next.size());
  for (std::uint32_t group = 0, end = 0; group < ends.size(); ++group) {
    std::uint32_t count = scratch.next[group];
    scratch.next[group] = end;
    ends[group] = end += count;
  }
  scratch.keys.resize(scratch.word_keys.size());
  for (std::size_t w = 0; w < scratch.word_keys.size(); ++w)
    scratch.keys[scratch.next[scratch.group_of[w]]++] = scratch.word_keys[w];
  return ends;
}

// Writes each group's words, ascending, after the text so far.
void write_groups(std::vector<std::uint64_t>& keys, const std::vector<std::uint32_t>& ends) {
  auto& d = signature_dictionary;
  auto length_of = [](std::uint64_t key) { return is_exact(key) ? exact_length(key) : std::strlen(long_text(key)); };
  std::size_t bytes = 16;  // words are spelled 16 bytes at a time
  for (std::uint32_t group = 0, first = 0; group < ends.size(); first = ends[group++])
    bytes += (length_of(keys[first]) + 1) * (ends[group] - first);
  reserve_text(d.text, d.text.size + bytes);
  // Text is written through a local pointer: a char store could change any field.
  char* const text = d.text.bytes.get();
  std::size_t size = d.text.size;
  for (std::uint32_t group = 0, first = 0; group < ends.size(); first = ends[group++]) {
    auto begin = keys.begin() + first, end = keys.begin() + ends[group];
    if (end - begin > 1) {
      if (is_exact(*begin))
        std::sort(begin, end);
      else
        std::sort(begin, end, [](std::uint64_t a, std::uint64_t b) { return std::strcmp(long_text(a), long_text(b)) < 0; });
    }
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
  // of words ahead and asking for their slots early lets those fetches overlap.
  constexpr std::size_t ahead = 16;
  std::optional<word_keys> keys[ahead];
  std::size_t added = 0;
  for (std::size_t first = 0; first < count; first += ahead) {
    std::size_t batch = std::min(ahead, count - first);
    for (std::size_t i = 0; i < batch; ++i) {
      // The loader hands over only lines of a..z; anything else has no place in the index.
      if ((keys[i] = keys_of(words[first + i])))
        prefetch_home_slot(d.words[part_of(keys[i]->letters)], placement(keys[i]->word));
    }
    for (std::size_t i = 0; i < batch; ++i)
      if (keys[i] && add_to_part(d.words[part_of(keys[i]->letters)], words[first + i], *keys[i])) ++added;
  }
  return added;
}

void finish_adding_words() {
  auto& d = signature_dictionary;
  if (d.finished) return;
  finishing_scratch scratch;
  // Every group starts once: room for the most groups there can be, no copy as it grows.
  std::size_t words = 0;
  for (const auto& part : d.words) words += part.size;
  d.group_start.reserve(d.group_start.size() + words);
  for (std::size_t part = 0; part < part_count; ++part) {
    std::vector<std::uint32_t> ends = group_part(part, scratch);
    write_groups(scratch.keys, ends);
    d.words[part] = {};
  }
  d.long_words = {};
  d.finished = true;
}

void expect_word_list_bytes(std::size_t bytes) {
  // Words are guessed from a typical line of ten bytes. Slots placed at random touch
  // every page of a table, so a guess too large costs memory; too small, the parts grow.
  auto& d = signature_dictionary;
  if (d.finished) reopen();
  for (auto& words : d.words) make_room(words, words.size + bytes / 10 / part_count, word_placement);
}

std::optional<word_set> find(std::string_view key) {
  // Only keys of ascending letters are ever stored.
  for (std::size_t i = 1; i < key.size(); ++i)
    if (key[i] < key[i - 1]) return std::nullopt;
  std::optional<std::uint64_t> letters = letters_hash(key);
  if (!letters) return std::nullopt;
  const auto& d = signature_dictionary;
  assert(d.finished && "finish_adding_words must follow the last add_word");
  const slot_table<signature_slot>& signatures = d.signatures[part_of(*letters)];
  if (signatures.size == 0) return std::nullopt;
  const std::uint32_t bits = letters_bits(*letters);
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
