#include "dictionary/signature_dictionary.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <utility>
#include <vector>

#include "dictionary/slot_table.h"
#include "dictionary/text_arena.h"
#include "dictionary/word_hashes.h"

namespace {

// How the dictionary is shaped, and why (bench/run, the build before beside it).
//  - One rule for every signature. While words are added only each part's table of
//    words is kept (12-byte slots, at most 80% full): a word of up to 12 letters is its
//    own exact key (a longer one, 16% of american-english-insane, keeps its text), with
//    32 bits of the hash of its letters. A repeat costs the one cache miss of its slot,
//    fetched ahead, and no text is read; nothing per signature is kept.
//  - finish_adding_words groups each part's words by signature and writes each group's
//    words out in order, one after another: a signature is its group's start and word
//    count, and no word has an offset or a link of its own. What remains is the text,
//    each part's signatures (8-byte slots) and a 4-byte start per group.
//  - The 256 parts follow the hash of the letters, so a signature's words share a part.
//    Finishing takes one part at a time in the cache (38 KB of words a part on
//    american-english-insane, 500 KB on the 10M list) and frees its words before the
//    next: the peak stays near the final size.
//  - Loading alone (ab): the 10M list (8,382,085 words, 6,411,012 signatures) at 1.07x
//    the floor and 2.3x its bytes at the peak (before: 2.6x, 3.3x); american-english-insane
//    at 1.3x the floor (before: 1.09x), 22 ms of its 61 in finishing.
//  - Discarded: sorted chains checked word by word (a miss per text read) and a table past
//    32 words; signatures kept while adding, in a table (a second miss a word) or chained
//    through the slots (12% slower); grouping by sorting (no faster).

constexpr std::size_t part_count = 256;

// The low bits of a word's letters hash choose its part; 32 high ones, made odd so never
// 0, stand for its signature there, a match confirmed by the letters.
std::size_t part_of(std::uint64_t letters) { return static_cast<std::size_t>(letters % part_count); }
std::uint32_t letters_bits(std::uint64_t letters) { return static_cast<std::uint32_t>(letters >> 32) | 1; }

// A word: its exact key, or (offset + 1) * 2^32 + 32 bits of its word_hash, its text at
// offset in long_words; and its letters_bits until finishing puts the number of its
// group in the part there.
struct word_slot {
  std::uint32_t key_low, key_high, letters_or_group;
};
std::uint64_t key_of(const word_slot& slot) { return std::uint64_t{slot.key_high} << 32 | slot.key_low; }
// Exact keys are placed by their mix, the others by their lower half, which a lookup knows.
std::uint64_t placement(std::uint64_t key) { return mix(is_exact(key) ? key : key & 0xFFFFFFFFu); }
auto word_placement = [](const word_slot& slot) { return placement(key_of(slot)); };

struct signature_slot {
  std::uint32_t letters, group;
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

// The word of a key; an exact key is spelled into `spelled` (16 bytes).
std::string_view word_of(std::uint64_t key, char* spelled) {
  return is_exact(key) ? std::string_view(spelled, spell_exact_key(key, spelled)) : long_text(key);
}

word_set group_words(const signature_dictionary_state& d, std::size_t group) {
  const char* first = text_at(d.text, d.group_start[group]);
  std::size_t length = std::strlen(first);
  return {first, static_cast<int>((d.group_start[group + 1] - d.group_start[group]) / (length + 1)), length};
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
  signature_dictionary_state finished = std::move(signature_dictionary);
  signature_dictionary = signature_dictionary_state{};
  signature_dictionary.finished = false;
  for (std::size_t group = 0; group + 1 < finished.group_start.size(); ++group)
    for (std::string_view word : group_words(finished, group)) add_word(word);
}

// What finishing works in, kept from part to part.
struct finishing_scratch {
  std::vector<std::uint64_t> first_word, keys;  // by group its first word; every word, group by group
  std::vector<std::uint32_t> ends;              // by group its word count, then where it ends in keys
};

// Numbers the signatures of the part's words, on from the groups so far, in the part's
// table of signatures, and lays the words' keys out group by group in scratch.keys.
void group_part(slot_table<word_slot>& words, slot_table<signature_slot>& signatures, finishing_scratch& scratch) {
  const auto first_group = static_cast<std::uint32_t>(signature_dictionary.group_start.size() - 1);
  make_room(signatures, words.size, signature_placement);  // the most it can need
  scratch.first_word.clear();
  scratch.ends.clear();
  for (word_slot* word = words.slots.get(); word != words.slots.get() + words.capacity; ++word) {
    const std::uint64_t key = key_of(*word);
    const std::uint32_t letters = word->letters_or_group;
    if (key == 0) continue;
    signature_slot& slot = find_slot(signatures, std::uint64_t{letters} << 32, [&](const signature_slot& s) {
      char spelled[16], first_spelled[16];
      return s.letters == letters &&
             same_letters(word_of(key, spelled), word_of(scratch.first_word[s.group - first_group], first_spelled));
    });
    if (key_of(slot) == 0) {
      slot = {letters, first_group + static_cast<std::uint32_t>(signatures.size++)};
      scratch.first_word.push_back(key);
      scratch.ends.push_back(0);
    }
    ++scratch.ends[word->letters_or_group = slot.group - first_group];
  }
  std::uint32_t start = 0;
  for (std::uint32_t& count : scratch.ends) start += std::exchange(count, start);  // where each group starts
  scratch.keys.resize(start);
  for (const word_slot* word = words.slots.get(); word != words.slots.get() + words.capacity; ++word)
    if (key_of(*word) != 0) scratch.keys[scratch.ends[word->letters_or_group]++] = key_of(*word);
}

// Writes each group's words, ascending, after the text so far.
void write_groups(finishing_scratch& scratch) {
  auto& d = signature_dictionary;
  // Words are spelled 16 bytes at a time, into room made once.
  reserve_text(d.text, d.text.size + 16 + scratch.keys.size() * (exact_letters + 1) + d.long_words.size);
  char* const text = d.text.bytes.get();  // a char store could change any field: a local
  std::size_t size = d.text.size;
  for (std::uint32_t group = 0, first = 0; group < scratch.ends.size(); first = scratch.ends[group++]) {
    auto begin = scratch.keys.begin() + first, end = scratch.keys.begin() + scratch.ends[group];
    std::sort(begin, end, [](std::uint64_t a, std::uint64_t b) {  // a group is all exact keys or none
      return is_exact(a) ? a < b : std::strcmp(long_text(a), long_text(b)) < 0;
    });
    for (auto key = begin; key != end; ++key) {
      std::string_view word = word_of(*key, text + size);  // an exact key is spelled in place
      if (word.data() != text + size) std::memcpy(text + size, word.data(), word.size());
      text[size + word.size()] = '\0';
      size += word.size() + 1;
    }
    if (size > 0xFFFFFFFFu) throw std::bad_alloc();
    d.group_start.push_back(static_cast<std::uint32_t>(size));
  }
  d.text.size = size;
}

}  // namespace

signature signature_of(std::string_view word) {
  signature sorted(word);
  std::sort(sorted.begin(), sorted.end(), [](unsigned char a, unsigned char b) { return a < b; });
  return sorted;
}

bool add_word(std::string_view word) { return add_words(&word, 1) == 1; }

std::size_t add_words(const std::string_view* words, std::size_t count) {
  auto& d = signature_dictionary;
  if (d.finished) reopen();
  // Most of the cost of adding a word is fetching its slot: a batch asks for its slots
  // ahead, so that the fetches overlap. Without it loading (bench/run's ab) takes 11%
  // longer on american-english-insane, 33% longer on the 10M list.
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
    group_part(d.words[part], d.signatures[part], scratch);
    write_groups(scratch);
    d.words[part] = {};
  }
  d.long_words = {};
  d.finished = true;
}

void expect_words(std::size_t words) {
  // Without it loading takes 28% longer on american-english-insane (the 10M list, past
  // the cap, gains nothing). Slots placed at random touch every page, so room costs memory.
  auto& d = signature_dictionary;
  if (d.finished) reopen();
  words = std::min(words, std::size_t{1} << 23);  // 126 MB
  for (auto& part : d.words) make_room(part, part.size + words / part_count, word_placement);
}

std::optional<word_set> find(std::string_view key) {
  std::optional<word_keys> keys = keys_of(key);
  if (!keys || !std::is_sorted(key.begin(), key.end())) return std::nullopt;  // only signatures are kept
  const auto& d = signature_dictionary;
  assert(d.finished && "finish_adding_words must follow the last add_word");
  const slot_table<signature_slot>& signatures = d.signatures[part_of(keys->letters)];
  if (signatures.size == 0) return std::nullopt;
  const std::uint32_t bits = letters_bits(keys->letters);
  const signature_slot& slot = find_slot(signatures, std::uint64_t{bits} << 32, [&](const signature_slot& s) {
    return s.letters == bits && same_letters(key, text_at(d.text, d.group_start[s.group]));
  });
  if (key_of(slot) == 0) return std::nullopt;
  return group_words(d, slot.group);
}

std::size_t signature_count() { return signature_dictionary.group_start.size() - 1; }

word_set signature_words(std::size_t i) { return group_words(signature_dictionary, i); }

void clear_dictionary() { signature_dictionary = signature_dictionary_state{}; }
