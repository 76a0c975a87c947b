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

// What the search needs of each present part, in the order of the present list, kept
// in flat arrays for the loop over pairs of parts.
struct part_facts {
  std::vector<std::uint32_t> index;
  std::vector<std::uint32_t> mask;  // which letters of the query signature it holds
  std::vector<int> digits;          // its copies of each distinct letter, a row per part
};

part_facts facts_of(const query_parts& parts, const present_parts& present) {
  part_facts facts;
  std::size_t letters = parts.letters.size();
  for (const present_part& part : present.list) {
    facts.index.push_back(part.index);
    facts.mask.push_back(part_mask(parts, part.index));
    for (std::size_t j = 0; j < letters; ++j) facts.digits.push_back(part_digit(parts, part.index, j));
  }
  return facts;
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
  static constexpr std::array<std::uint32_t, longest_query + 1> power_of_three = [] {
    std::array<std::uint32_t, longest_query + 1> powers{};
    for (std::size_t k = 0; k < powers.size(); ++k) powers[k] = static_cast<std::uint32_t>(power_of(3, k));
    return powers;
  }();
  static_assert(power_of(3, longest_query) <= 0xFFFFFFFFu);
  std::uint32_t number = 0;
  for (std::size_t j = 0; j < parts.letters.size(); ++j) {
    int in_group_2 = lowest[j];
    int in_group_1 = middle[j];
    std::uint32_t letter_value = (power_of_three[in_group_2] + power_of_three[in_group_1 + in_group_2] - 2) / 2;
    number += letter_value * power_of_three[parts.first_position[j]];
  }
  return number;
}

// Every division into three present parts, in the order of their first assignment numbers.
std::vector<division> find_divisions(const query_parts& parts, const present_parts& present) {
  const std::vector<present_part>& list = present.list;
  part_facts facts = facts_of(parts, present);
  std::size_t letters = parts.letters.size();

  // Each division is met once, as parts a <= b <= c by index, c what a and b leave over.
  std::vector<division> divisions;
  const std::uint32_t* index = facts.index.data();
  const std::uint32_t* mask = facts.mask.data();
  std::uint32_t whole = parts.part_count - 1;
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::uint32_t rest = whole - index[i];
    if (index[i] > rest / 2) break;
    std::uint32_t outside_rest = ~part_mask(parts, rest);
    std::size_t end = static_cast<std::size_t>(std::upper_bound(index + i, index + list.size(), rest / 2) - index);
    for (std::size_t j = i; j < end; ++j) {
      if ((mask[j] & outside_rest) != 0 || !is_present(present, rest - index[j])) continue;
      divisions.push_back(
          pack(first_assignment_number(parts, &facts.digits[i * letters], &facts.digits[j * letters]), i, j));
    }
  }
  std::sort(divisions.begin(), divisions.end());
  return divisions;
}

void print_division(const query_parts& parts, const present_parts& present, division d) {
  const present_part& lowest = present.list[lowest_place(d)];
  const present_part& middle = present.list[middle_place(d)];
  const present_part& highest = part_at(present, parts.part_count - 1 - lowest.index - middle.index);
  // Printed in the order of their signatures, whatever the order of their indices.
  std::array<const present_part*, 3> groups = {&lowest, &middle, &highest};
  std::sort(groups.begin(), groups.end(),
            [](const present_part* a, const present_part* b) { return a->signature < b->signature; });
  print_formatted("  %s : %s : %s : %d*%d*%d entries\n", groups[0]->signature.c_str(), groups[1]->signature.c_str(),
                  groups[2]->signature.c_str(), groups[0]->words.size(), groups[1]->words.size(),
                  groups[2]->words.size());
  print_words("    0:", groups[0]->words);
  print_words("    1:", groups[1]->words);
  print_words("    2:", groups[2]->words);
}

}  // namespace

void search_three_words(std::string word) {
  signature query = signature_of(word);
  print_separator();
  if (query.size() < 3) {
    print_formatted("sorry, too short.\n");
    return;
  }
  if (query.size() > longest_query) {
    print_formatted("sorry, too long word.\n");
    return;
  }
  if (!is_plain_lowercase(query)) return;
  query_parts parts = parts_of(query);
  present_parts present = find_present_parts(parts);
  for (division d : find_divisions(parts, present)) print_division(parts, present, d);
}
