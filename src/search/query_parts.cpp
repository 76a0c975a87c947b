#include "search/query_parts.h"

#include <algorithm>

#include "dictionary/letters.h"

namespace {

void count_distinct_letters(query_parts& parts) {
  const signature& query = parts.query;
  for (std::size_t i = 0; i < query.size(); ++i) {
    if (i == 0 || query[i] != query[i - 1]) {
      parts.distinct_letters.push_back(query[i]);
      parts.copies.push_back(0);
      parts.first_position.push_back(static_cast<int>(i));
    }
    ++parts.copies.back();
  }
  for (int copies : parts.copies) {
    parts.radix.push_back(parts.part_count);
    parts.part_count *= static_cast<std::uint32_t>(copies + 1);
  }
}

std::string signature_of_part(const query_parts& parts, std::uint32_t index) {
  std::string part;
  for (std::size_t j = 0; j < parts.distinct_letters.size(); ++j) {
    std::uint32_t base = static_cast<std::uint32_t>(parts.copies[j] + 1);
    part.append(index % base, parts.distinct_letters[j]);
    index /= base;
  }
  return part;
}

void look_up_each_part(query_parts& parts) {
  for (std::uint32_t index = 1; index < parts.part_count; ++index) {
    std::string part = signature_of_part(parts, index);
    if (std::optional<word_set> words = find(part)) parts.present.push_back({index, 0, 0, std::move(part), *words});
  }
}

// Visits every signature once through one of its words, which holds the same letters.
void scan_dictionary(query_parts& parts) {
  // Place value and copies in the query of each letter; the copies a word takes of each
  // are counted afresh for every word, in bytes cleared at once.
  std::uint32_t place_value[letter_count] = {};
  unsigned copies[letter_count] = {};
  for (std::size_t j = 0; j < parts.distinct_letters.size(); ++j) {
    place_value[parts.distinct_letters[j] - 'a'] = parts.radix[j];
    copies[parts.distinct_letters[j] - 'a'] = static_cast<unsigned>(parts.copies[j]);
  }
  for (std::size_t s = 0, count = signature_count(); s < count; ++s) {
    const word_set words = signature_words(s);
    const char* word = words.first;
    std::uint8_t taken[32] = {};
    std::uint32_t index = 0;
    std::size_t n = 0;
    for (; word[n] != '\0'; ++n) {
      const int letter = word[n] - 'a';
      if (++taken[letter] > copies[letter]) break;
      index += place_value[letter];
    }
    if (n > 0 && word[n] == '\0') parts.present.push_back({index, 0, 0, signature_of(word), words});
  }
  std::sort(parts.present.begin(), parts.present.end(),
            [](const present_part& a, const present_part& b) { return a.index < b.index; });
}

// Each present part's place by index, its digits and mask, and the rank of its signature.
void index_present_parts(query_parts& parts) {
  const std::size_t distinct = parts.distinct_letters.size();
  parts.place.assign(parts.part_count, absent);
  parts.digits.resize(parts.present.size() * distinct);
  std::vector<std::uint32_t> by_signature(parts.present.size());
  for (std::uint32_t p = 0; p < parts.present.size(); ++p) {
    present_part& part = parts.present[p];
    parts.place[part.index] = p;
    by_signature[p] = p;
    for (std::size_t j = 0; j < distinct; ++j) {
      auto digit =
          static_cast<std::uint8_t>(part.index / parts.radix[j] % static_cast<std::uint32_t>(parts.copies[j] + 1));
      parts.digits[p * distinct + j] = digit;
      part.mask |= ((std::uint32_t{1} << digit) - 1) << parts.first_position[j];
    }
  }
  std::sort(by_signature.begin(), by_signature.end(),
            [&](std::uint32_t a, std::uint32_t b) { return parts.present[a].signature < parts.present[b].signature; });
  for (std::uint32_t r = 0; r < by_signature.size(); ++r) parts.present[by_signature[r]].rank = r;
}

}  // namespace

query_parts parts_of(std::string_view word, presence_search how) {
  query_parts parts;
  parts.query = signature_of(word);
  if (parts.query.size() < 2 || parts.query.size() > longest_divided_query || !is_plain_lowercase(parts.query))
    return parts;
  count_distinct_letters(parts);
  if (how == presence_search::automatic) {
    // A lookup costs about ten times what testing one signature in the scan does. Each
    // way pays where it is chosen (bench/run): the whole run of the 20-letter query takes
    // 3.8 times as long with a lookup of each part, that of twenty short words twice as
    // long with a scan for each.
    how = std::uint64_t{parts.part_count} * 10 < signature_count() ? presence_search::look_up_each_part
                                                                   : presence_search::scan_dictionary;
  }
  if (how == presence_search::look_up_each_part)
    look_up_each_part(parts);
  else
    scan_dictionary(parts);
  index_present_parts(parts);
  return parts;
}
