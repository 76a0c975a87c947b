// The load floor: the least a program must do to load a word list as anagrams does, to
// time anagrams' loading against. It reads the list named on its command line in blocks
// of 128 KiB, splits it into lines, keeps the lines of a..z, stores each distinct word's
// text once (deduplicated by a table of word hashes, a repeat confirmed by comparing
// text) and counts the words of each signature (a table of letter-multiset hashes, no
// confirmation), with the program's own hashes. Both tables are open-addressing tables of
// 12-byte slots at most 3/4 full, sized once from the list's size, and each batch of 16
// words asks for its slots of both tables before using them.
// It prints how many words and signatures it counted, which anagrams' loading must
// match on lists with no carriage returns.
//
// It does not keep words in order, handle lines that cross a block by anything but a
// copy, or check that a signature hash is exact: it is a floor, not a dictionary.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

#include "dictionary/word_hashes.h"

namespace {

struct slot {
  std::uint32_t hash_low, hash_high;  // the whole hash, never 0; 0: empty
  std::uint32_t value;                // a word's text offset, or a signature's word count
  std::uint64_t hash() const { return std::uint64_t{hash_high} << 32 | hash_low; }
};

struct table {
  std::vector<slot> slots;
  std::size_t used = 0;
};

std::size_t home(std::uint64_t hash, std::size_t capacity) {
  return static_cast<std::size_t>(((hash >> 32) * capacity) >> 32);
}

// The slot of this hash for which same(slot) holds, or the empty slot where it belongs.
template <typename Same>
slot& probe(table& t, std::uint64_t hash, Same same) {
  for (std::size_t i = home(hash, t.slots.size());; i = i + 1 == t.slots.size() ? 0 : i + 1)
    if (t.slots[i].hash() == 0 || (t.slots[i].hash() == hash && same(t.slots[i]))) return t.slots[i];
}

// Sizes the table for `entries` at most 3/4 full.
void size_for(table& t, std::size_t entries) {
  if (entries * 4 <= t.slots.size() * 3) return;
  std::vector<slot> old = std::move(t.slots);
  t.slots.assign(std::max(entries * 4 / 3 + 1, old.size() * 2), slot{0, 0, 0});
  for (const slot& s : old)
    if (s.hash() != 0) probe(t, s.hash(), [](const slot&) { return false; }) = s;
}

table words, signatures;
std::string text;

void add_batch(const std::vector<std::string_view>& batch) {
  std::uint64_t word_hashes[16], letter_hashes[16];
  for (std::size_t first = 0; first < batch.size(); first += 16) {
    std::size_t n = std::min<std::size_t>(16, batch.size() - first);
    for (std::size_t i = 0; i < n; ++i) {
      std::uint64_t h = 0xCBF29CE484222325ull, sum = 0;
      for (char c : batch[first + i]) {
        h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
        sum += letter_keys[c - 'a'];
      }
      word_hashes[i] = mix(h) | 1;
      letter_hashes[i] = mix(sum + batch[first + i].size()) | 1;
      __builtin_prefetch(&words.slots[home(word_hashes[i], words.slots.size())]);
      __builtin_prefetch(&signatures.slots[home(letter_hashes[i], signatures.slots.size())]);
    }
    for (std::size_t i = 0; i < n; ++i) {
      std::string_view word = batch[first + i];
      size_for(words, words.used + 1);
      slot& w = probe(words, word_hashes[i], [&](const slot& s) {
        return std::memcmp(text.data() + s.value, word.data(), word.size()) == 0 && text[s.value + word.size()] == '\0';
      });
      if (w.hash() != 0) continue;
      w = {static_cast<std::uint32_t>(word_hashes[i]), static_cast<std::uint32_t>(word_hashes[i] >> 32),
           static_cast<std::uint32_t>(text.size())};
      ++words.used;
      text.append(word).push_back('\0');
      size_for(signatures, signatures.used + 1);
      slot& s = probe(signatures, letter_hashes[i], [](const slot&) { return true; });
      if (s.hash() == 0) {
        s.hash_low = static_cast<std::uint32_t>(letter_hashes[i]);
        s.hash_high = static_cast<std::uint32_t>(letter_hashes[i] >> 32);
        ++signatures.used;
      }
      ++s.value;
    }
  }
}

bool plain_lowercase(std::string_view line) {
  for (char c : line)
    if (c < 'a' || c > 'z') return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: load_floor WORD_LIST\n");
    return 2;
  }
  std::FILE* file = std::fopen(argv[1], "rb");
  if (!file) {
    std::perror(argv[1]);
    return 1;
  }
  std::fseek(file, 0, SEEK_END);
  long bytes = std::ftell(file);
  std::fseek(file, 0, SEEK_SET);
  text.reserve(static_cast<std::size_t>(bytes) + 1);
  // A line of a typical list takes about ten bytes.
  size_for(words, static_cast<std::size_t>(bytes) / 10);
  size_for(signatures, static_cast<std::size_t>(bytes) / 10);
  std::vector<char> buffer(1 << 17);
  std::string carried;  // a line begun in the previous block
  std::string joined;   // that line, finished in this block
  std::vector<std::string_view> batch;
  for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0;) {
    const char* p = buffer.data();
    const char* end = p + got;
    batch.clear();
    while (p != end) {
      auto* line_feed = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      if (!line_feed) {
        carried.append(p, end);
        break;
      }
      std::string_view line(p, static_cast<std::size_t>(line_feed - p));
      if (!carried.empty()) {
        joined = carried.append(line);
        line = joined;
        carried.clear();
      }
      if (plain_lowercase(line)) batch.push_back(line);
      p = line_feed + 1;
    }
    add_batch(batch);
  }
  if (!carried.empty() && plain_lowercase(carried)) add_batch({carried});
  std::fclose(file);
  std::printf("%zu words, %zu signatures\n", words.used, signatures.used);
}
