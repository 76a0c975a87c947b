#include <algorithm>
#include <array>
#include <cassert>
#include <vector>

#include "dictionary/letters.h"
#include "dictionary/signature_dictionary.h"
#include "output.h"
#include "search/query_parts.h"
#include "search/report_lines.h"
#include "search/search.h"

namespace {

constexpr std::size_t longest_query = 15;

constexpr std::uint64_t power_of(std::uint64_t base, std::size_t exponent) {
  std::uint64_t power = 1;
  while (exponent-- > 0) power *= base;
  return power;
}

// A division into three present parts, packed so that divisions sort by their first
// assignment number: that number, then the places in the present list of its parts of
// lowest and middle index. The part of highest index is what the two leave over. Eight
// bytes each keep a search with many divisions small.
using division = std::uint64_t;
constexpr int place_bits = 16;

// A query of n bytes has at most 2^n parts (n distinct letters), so a place in the
// present list, which leaves out the empty part, is below 2^15.
static_assert((std::uint64_t{1} << longest_query) - 1 < (std::uint64_t{1} << place_bits));
// A first assignment number puts its topmost position in group 0 (see
// first_assignment_number), so it is below 3^(n-1), and the number fills what the two
// places leave of the 64 bits.
static_assert(power_of(3, longest_query - 1) <= (std::uint64_t{1} << (64 - 2 * place_bits)));

division pack(std::uint32_t first_number, std::size_t lowest_place, std::size_t middle_place) {
  assert(first_number < power_of(3, longest_query - 1));
  assert(lowest_place < (std::size_t{1} << place_bits) && middle_place < (std::size_t{1} << place_bits));
  return (std::uint64_t{first_number} << (2 * place_bits)) | (std::uint64_t{lowest_place} << place_bits) | middle_place;
}

std::size_t lowest_place(division d) { return static_cast<std::size_t>((d >> place_bits) & ((1u << place_bits) - 1)); }
std::size_t middle_place(division d) { return static_cast<std::size_t>(d & ((1u << place_bits) - 1)); }

int lowest_bit(std::uint64_t bits) {
#if defined(__GNUC__)
  return __builtin_ctzll(bits);
#else
  int bit = 0;
  while ((bits & 1) == 0) {
    bits >>= 1;
    ++bit;
  }
  return bit;
#endif
}

// What the search needs of each present part, in the order of the present list, kept
// in flat arrays for the loops over pairs of parts.
struct part_facts {
  std::vector<std::uint32_t> index;
  std::vector<std::uint32_t> mask;       // which letters of the query signature it holds
  std::vector<int> digits;               // its copies of each distinct letter, a row per part
  std::vector<std::uint32_t> place;      // by part index: its place in the list, if present
  std::vector<std::uint32_t> rank;       // by place: where its signature sorts among them
  std::vector<std::uint32_t> sub_parts;  // by place: how many parts fit inside its complement
  // The list's places as bit sets, one per position of the query signature (positions
  // in all): bit j of set p (words_per_set 64-bit words from holding[p * words_per_set])
  // is set when the part at place j holds the letter at position p.
  std::size_t positions = 0;
  std::size_t words_per_set = 0;
  std::vector<std::uint64_t> holding;
};

void index_positions(const query_parts& parts, part_facts& facts) {
  for (int copies : parts.copies) facts.positions += static_cast<std::size_t>(copies);
  facts.words_per_set = (facts.mask.size() + 63) / 64;
  facts.holding.assign(facts.positions * facts.words_per_set, 0);
  for (std::size_t j = 0; j < facts.mask.size(); ++j)
    for (std::uint32_t m = facts.mask[j]; m != 0; m &= m - 1)
      facts.holding[static_cast<std::size_t>(lowest_bit(m)) * facts.words_per_set + j / 64] |= std::uint64_t{1}
                                                                                               << (j % 64);
}

// The place of every present part by index, and the rank of its signature.
void index_places(const present_parts& present, part_facts& facts, std::uint32_t part_count) {
  const std::vector<present_part>& list = present.list;
  facts.place.assign(part_count, 0);
  std::vector<std::uint32_t> by_signature(list.size());
  for (std::uint32_t p = 0; p < list.size(); ++p) {
    facts.place[list[p].index] = p;
    by_signature[p] = p;
  }
  std::sort(by_signature.begin(), by_signature.end(),
            [&](std::uint32_t a, std::uint32_t b) { return list[a].signature < list[b].signature; });
  facts.rank.resize(list.size());
  for (std::uint32_t r = 0; r < by_signature.size(); ++r) facts.rank[by_signature[r]] = r;
}

part_facts facts_of(const query_parts& parts, const present_parts& present) {
  part_facts facts;
  std::size_t letters = parts.letters.size();
  for (const present_part& part : present.list) {
    facts.index.push_back(part.index);
    facts.mask.push_back(part_mask(parts, part.index));
    std::uint32_t sub_parts = 1;
    for (std::size_t j = 0; j < letters; ++j) {
      int digit = part_digit(parts, part.index, j);
      facts.digits.push_back(digit);
      sub_parts *= static_cast<std::uint32_t>(parts.copies[j] - digit + 1);
    }
    facts.sub_parts.push_back(sub_parts);
  }
  index_places(present, facts, parts.part_count);
  index_positions(parts, facts);
  return facts;
}

constexpr std::array<std::uint32_t, longest_query + 1> power_of_three = [] {
  std::array<std::uint32_t, longest_query + 1> powers{};
  for (std::size_t k = 0; k < powers.size(); ++k) powers[k] = static_cast<std::uint32_t>(power_of(3, k));
  return powers;
}();
static_assert(power_of(3, longest_query) <= 0xFFFFFFFFu);

// What the j-th distinct letter adds to the first assignment number when in_group_2 of
// its copies are in the part of lowest index and in_group_1 in the middle one.
std::uint32_t letter_number(const query_parts& parts, std::size_t j, int in_group_2, int in_group_1) {
  return (power_of_three[in_group_2] + power_of_three[in_group_1 + in_group_2] - 2) / 2 *
         power_of_three[parts.first_position[j]];
}

// The smallest assignment number that gives a division its three parts. An assignment
// number t = sum of g(p) * 3^p puts position p of the query signature in group g(p), so
// of two numbers the smaller is the one with the smaller digit at the topmost position
// where they differ. Positions go up letter by letter, the greatest letter's on top, so
// the smallest t gives group 0 (digit 0) the part with the most of the greatest letter,
// then of the next, and so on: the part of highest index. Group 1 takes the middle index,
// group 2 the lowest. Within one letter's k positions p..p+k-1, the smallest digits go
// on top: its g2 copies in group 2 at the lowest positions, then the g1 copies in group
// 1, then the rest in group 0. That letter adds 3^p times
//     sum[m < g2] 2 * 3^m  +  sum[g2 <= m < g1+g2] 3^m
//   = (3^g2 - 1) + (3^(g1+g2) - 3^g2) / 2          (two geometric series)
//   = (3^g2 + 3^(g1+g2) - 2) / 2.
// lowest and middle are the digit rows (copies of each distinct letter) of the parts of
// lowest and middle index; they need not be the parts whose signatures print first.
std::uint32_t first_assignment_number(const query_parts& parts, const int* lowest, const int* middle) {
  std::uint32_t number = 0;
  for (std::size_t j = 0; j < parts.letters.size(); ++j) number += letter_number(parts, j, lowest[j], middle[j]);
  return number;
}

// Divisions sorted by their first assignment numbers, which are all different and below
// bound = 3^(n-1) < 2^24 for a query of n letters. When they fill a good part of that
// range, each is put at its number in a table and the table read in order; otherwise
// three stable counting passes over 8 bits each. Either beats a comparison sort of
// millions of divisions.
void sort_by_first_number(std::vector<division>& divisions, std::uint32_t bound) {
  if (divisions.size() < 4096) {
    std::sort(divisions.begin(), divisions.end());
    return;
  }
  static_assert(power_of(3, longest_query - 1) <= (std::uint64_t{1} << 24));
  if (divisions.size() >= bound / 4) {
    // What a division keeps below its number is its two places, less than 2^31.
    constexpr std::uint32_t no_division = 0xFFFFFFFFu;
    std::vector<std::uint32_t> places_by_number(bound, no_division);
    for (division d : divisions) places_by_number[d >> (2 * place_bits)] = static_cast<std::uint32_t>(d);
    std::size_t k = 0;
    for (std::uint32_t number = 0; number < bound; ++number)
      if (places_by_number[number] != no_division)
        divisions[k++] = (std::uint64_t{number} << (2 * place_bits)) | places_by_number[number];
    return;
  }
  std::vector<division> sorted(divisions.size());
  for (int shift = 2 * place_bits; shift < 2 * place_bits + 24; shift += 8) {
    std::size_t start[257] = {};
    for (division d : divisions) ++start[((d >> shift) & 255) + 1];
    for (std::size_t k = 1; k < 257; ++k) start[k] += start[k - 1];
    for (division d : divisions) sorted[start[(d >> shift) & 255]++] = d;
    divisions.swap(sorted);
  }
}

// The divisions whose part of lowest index is the one at `lowest`: the parts b of the
// present list, at places lowest..end-1 (so lowest <= b <= rest - b by index), that fit
// inside rest, the complement of lowest, and leave a present part over. A part fits when
// it holds no letter at a position outside rest: a few bit-set operations settle 64
// places at once.
void add_divisions_from_list(const query_parts& parts, const present_parts& present, const part_facts& facts,
                             std::size_t lowest, std::size_t end, std::vector<division>& divisions) {
  if (end <= lowest) return;
  const std::size_t letters = parts.letters.size();
  const std::uint32_t* index = facts.index.data();
  const std::uint32_t rest = parts.part_count - 1 - index[lowest];
  const std::uint32_t outside_rest = ~part_mask(parts, rest) & ((std::uint32_t{1} << facts.positions) - 1);
  const std::uint64_t* outside_sets[longest_query];
  std::size_t outside_count = 0;
  for (std::uint32_t m = outside_rest; m != 0; m &= m - 1)
    outside_sets[outside_count++] = &facts.holding[static_cast<std::size_t>(lowest_bit(m)) * facts.words_per_set];
  const std::size_t first_word = lowest / 64;
  const std::size_t last_word = (end - 1) / 64;
  for (std::size_t w = first_word; w <= last_word; ++w) {
    std::uint64_t fits = ~std::uint64_t{0};
    for (std::size_t k = 0; k < outside_count; ++k) fits &= ~outside_sets[k][w];
    if (w == first_word) fits &= ~std::uint64_t{0} << (lowest % 64);
    if (w == last_word && end % 64 != 0) fits &= (std::uint64_t{1} << (end % 64)) - 1;
    for (; fits != 0; fits &= fits - 1) {
      std::size_t j = w * 64 + static_cast<std::size_t>(lowest_bit(fits));
      if (!is_present(present, rest - index[j])) continue;
      divisions.push_back(
          pack(first_assignment_number(parts, &facts.digits[lowest * letters], &facts.digits[j * letters]), lowest, j));
    }
  }
}

// The same divisions, found by counting through the parts that fit inside rest in
// ascending index order, present or not: cheaper than the walk over the list when rest
// has few parts and the list many, as when most parts of the query are words.
void add_divisions_by_counting(const query_parts& parts, const present_parts& present, const part_facts& facts,
                               std::size_t lowest, std::vector<division>& divisions) {
  const std::size_t letters = parts.letters.size();
  const int* lowest_digits = &facts.digits[lowest * letters];
  const std::uint32_t lowest_index = facts.index[lowest];
  const std::uint32_t rest = parts.part_count - 1 - lowest_index;
  // The first assignment number follows the digits of the middle part as they count up:
  // step[k][d] is what moving letter k's digit from d to d+1 adds to it.
  int limit[longest_query];
  std::uint32_t step[longest_query][longest_query];
  std::uint32_t number = 0;
  for (std::size_t k = 0; k < letters; ++k) {
    limit[k] = parts.copies[k] - lowest_digits[k];
    number += letter_number(parts, k, lowest_digits[k], 0);
    for (int d = 0; d < limit[k]; ++d)
      step[k][d] = letter_number(parts, k, lowest_digits[k], d + 1) - letter_number(parts, k, lowest_digits[k], d);
  }
  int digit[longest_query] = {};
  for (std::uint32_t b = 0;;) {
    if (b > rest / 2) break;
    if (b >= lowest_index && is_present(present, b) && is_present(present, rest - b))
      divisions.push_back(pack(number, lowest, facts.place[b]));
    std::size_t k = 0;
    while (k < letters && digit[k] == limit[k]) {
      b -= static_cast<std::uint32_t>(digit[k]) * parts.radix[k];
      number -= letter_number(parts, k, lowest_digits[k], digit[k]) - letter_number(parts, k, lowest_digits[k], 0);
      digit[k] = 0;
      ++k;
    }
    if (k == letters) break;
    number += step[k][digit[k]];
    ++digit[k];
    b += parts.radix[k];
  }
}

// Every division into three present parts, in the order of their first assignment numbers.
std::vector<division> find_divisions(const query_parts& parts, const present_parts& present, const part_facts& facts) {
  // Each division is met once, as parts a <= b <= c by index, c what a and b leave over.
  std::vector<division> divisions;
  const std::uint32_t whole = parts.part_count - 1;
  for (std::size_t i = 0; i < facts.index.size(); ++i) {
    std::uint32_t rest = whole - facts.index[i];
    if (facts.index[i] > rest / 2) break;
    std::size_t end = static_cast<std::size_t>(
        std::upper_bound(facts.index.begin() + static_cast<std::ptrdiff_t>(i), facts.index.end(), rest / 2) -
        facts.index.begin());
    // The walk over the list costs an operation per 64 places for each letter the part
    // at i holds, and a little more; counting takes a step for each part below rest / 2
    // that fits inside rest, about half of those that fit.
    std::size_t held = 0;
    for (std::uint32_t m = facts.mask[i]; m != 0; m &= m - 1) ++held;
    std::size_t list_cost = (end - i + 63) / 64 * (held + 2);
    if (facts.sub_parts[i] / 2 < list_cost)
      add_divisions_by_counting(parts, present, facts, i, divisions);
    else
      add_divisions_from_list(parts, present, facts, i, end, divisions);
  }
  sort_by_first_number(divisions, power_of_three[facts.positions - 1]);
  return divisions;
}

void print_division(const query_parts& parts, const present_parts& present, const part_facts& facts, division d) {
  std::uint32_t places[3] = {static_cast<std::uint32_t>(lowest_place(d)), static_cast<std::uint32_t>(middle_place(d)),
                             0};
  places[2] = facts.place[parts.part_count - 1 - facts.index[places[0]] - facts.index[places[1]]];
  // Printed in the order of their signatures, whatever the order of their indices.
  auto before = [&](std::uint32_t a, std::uint32_t b) { return facts.rank[a] < facts.rank[b]; };
  if (before(places[1], places[0])) std::swap(places[0], places[1]);
  if (before(places[2], places[1])) std::swap(places[1], places[2]);
  if (before(places[1], places[0])) std::swap(places[0], places[1]);
  const present_part& s0 = present.list[places[0]];
  const present_part& s1 = present.list[places[1]];
  const present_part& s2 = present.list[places[2]];
  print_line("  ", s0.signature, " : ", s1.signature, " : ", s2.signature, " : ", s0.words.size(), "*", s1.words.size(), "*", s2.words.size(), " entries");
  print_words("    0:", s0.words, s0.signature.size());
  print_words("    1:", s1.words, s1.signature.size());
  print_words("    2:", s2.words, s2.signature.size());
}

}  // namespace

void search_three_words(std::string word) {
  signature query = signature_of(word);
  print_separator();
  if (query.size() < 3) {
    print_line("sorry, too short.");
    return;
  }
  if (query.size() > longest_query) {
    print_line("sorry, too long word.");
    return;
  }
  if (!is_plain_lowercase(query)) return;
  query_parts parts = parts_of(query);
  present_parts present = find_present_parts(parts);
  part_facts facts = facts_of(parts, present);
  for (division d : find_divisions(parts, present, facts)) print_division(parts, present, facts, d);
}
