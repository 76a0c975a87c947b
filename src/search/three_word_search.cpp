#include <algorithm>
#include <array>
#include <vector>

#include "output.h"
#include "search/report_lines.h"
#include "search/search.h"

namespace {

constexpr std::size_t longest_three_word_query = 15;

// A division into three present parts, met as lowest <= middle <= highest by index, the
// highest what the other two leave over. Divisions are printed in the order of their
// first assignment numbers; eight bytes each keep a search with millions of them small.
struct division {
  std::uint32_t first_number;
  std::uint16_t lowest, middle;  // places in the present list
};
static_assert(sizeof(division) == 8);
// A query of n bytes has at most 2^n parts (n distinct letters), so a place in the
// present list, which leaves out the empty part, fits in 16 bits.
static_assert((std::size_t{1} << longest_three_word_query) <= 0x10000);

constexpr std::array<std::uint32_t, longest_three_word_query + 1> power_of_three = [] {
  std::array<std::uint32_t, longest_three_word_query + 1> powers{1};
  for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = 3 * powers[k - 1];
  return powers;
}();

// The smallest assignment number that gives a division its three parts. An assignment
// number t = sum of g(p) * 3^p puts position p of the query signature in group g(p), so
// of two numbers the smaller is the one with the smaller digit at the topmost position
// where they differ. Positions go up letter by letter, the greatest letter's on top, so
// the smallest t gives group 0 (digit 0) the part with the most of the greatest letter,
// then of the next, and so on: the part of highest index. Group 1 takes the middle index,
// group 2 the lowest. Within one letter's positions p, p+1, ..., the smallest digits go
// on top: its l copies in the lowest part (group 2) at the lowest positions, then its m
// copies in the middle part (group 1), then the rest in group 0. That letter adds 3^p
// times
//     sum[i < l] 2 * 3^i  +  sum[l <= i < l+m] 3^i
//   = (3^l - 1) + (3^(l+m) - 3^l) / 2                     (two geometric series)
//   = (3^l - 1) + (3^m - 1) / 2 + (3^l - 1) * (3^m - 1) / 2.
// The first term depends on the lowest part alone and the second on the middle part
// alone, so each part's sums of them are worked out once (first_number_terms); the last
// is not 0 only for a letter that both parts hold, which only a repeated letter can be.
struct first_number_terms {
  std::vector<std::uint32_t> as_lowest;  // by place: the sum of its first terms
  std::vector<std::uint32_t> as_middle;  // by place: the sum of its second terms
  std::vector<std::size_t> repeated;     // the distinct letters with more than one copy
};

first_number_terms terms_of(const query_parts& parts) {
  first_number_terms terms;
  for (std::size_t j = 0; j < parts.copies.size(); ++j)
    if (parts.copies[j] > 1) terms.repeated.push_back(j);
  for (std::size_t place = 0; place < parts.present.size(); ++place) {
    std::uint32_t& as_lowest = terms.as_lowest.emplace_back(0);
    std::uint32_t& as_middle = terms.as_middle.emplace_back(0);
    for (std::size_t j = 0; j < parts.copies.size(); ++j) {
      std::uint32_t power = power_of_three[digits_of(parts, place)[j]];
      as_lowest += (power - 1) * power_of_three[parts.first_position[j]];
      as_middle += (power - 1) / 2 * power_of_three[parts.first_position[j]];
    }
  }
  return terms;
}

std::uint32_t first_assignment_number(const query_parts& parts, const first_number_terms& terms, std::size_t lowest,
                                      std::size_t middle) {
  std::uint32_t number = terms.as_lowest[lowest] + terms.as_middle[middle];
  for (std::size_t j : terms.repeated)
    number += (power_of_three[digits_of(parts, lowest)[j]] - 1) * (power_of_three[digits_of(parts, middle)[j]] - 1) /
              2 * power_of_three[parts.first_position[j]];
  return number;
}

// The divisions whose part of lowest index is the one at place `lowest`: the parts at
// places lowest..end-1 (so lowest <= middle <= rest - middle by index) that fit inside
// rest, the complement of lowest, and leave a present part over. holding has a bit set
// per position of the query signature, words_per_set words each: bit j of set p is set
// when the part at place j holds the letter at position p, so which parts fit is settled
// 64 places at a time.
void add_divisions(const query_parts& parts, const std::vector<std::uint64_t>& holding, std::size_t words_per_set,
                   const first_number_terms& terms, std::size_t lowest, std::size_t end,
                   std::vector<division>& divisions) {
  const std::uint8_t* lowest_digits = digits_of(parts, lowest);
  const std::uint32_t rest = parts.part_count - 1 - parts.present[lowest].index;
  // A part fits beside the lowest one when it leaves empty, of each letter's copies, as
  // many of the topmost positions as the lowest part takes.
  const std::uint64_t* taken_sets[longest_three_word_query];
  std::size_t taken_count = 0;
  for (std::size_t j = 0; j < parts.distinct_letters.size(); ++j)
    for (int copy = 0; copy < lowest_digits[j]; ++copy)
      taken_sets[taken_count++] = &holding[(parts.first_position[j] + parts.copies[j] - 1 - copy) * words_per_set];
  const std::size_t first_word = lowest / 64;
  const std::size_t last_word = (end - 1) / 64;
  for (std::size_t w = first_word; w <= last_word; ++w) {
    std::uint64_t fits = ~std::uint64_t{0};
    for (std::size_t k = 0; k < taken_count; ++k) fits &= ~taken_sets[k][w];
    if (w == first_word) fits &= ~std::uint64_t{0} << (lowest % 64);
    if (w == last_word && end % 64 != 0) fits &= (std::uint64_t{1} << (end % 64)) - 1;
    for (; fits != 0; fits &= fits - 1) {
      std::size_t middle = w * 64 + static_cast<std::size_t>(__builtin_ctzll(fits));
      if (parts.place[rest - parts.present[middle].index] == absent) continue;
      std::uint32_t number = first_assignment_number(parts, terms, lowest, middle);
      divisions.push_back({number, static_cast<std::uint16_t>(lowest), static_cast<std::uint16_t>(middle)});
    }
  }
}

// Divisions in the order of their first assignment numbers, which are all different and
// below bound = 3^(n-1) < 2^24 for a query of n letters. When they fill a good part of
// that range, each is put at its number in a table and the table read in order;
// otherwise three stable counting passes over 8 bits each. Each way pays where it is
// chosen (bench/run): with the counting passes alone all-subsets takes 12% longer, and
// with the table alone dermatoglyphics takes 12% longer and 17 MB more.
void sort_by_first_number(std::vector<division>& divisions, std::uint32_t bound, division_sort how) {
  if (how == division_sort::automatic)
    how = divisions.size() >= bound / 4 ? division_sort::table_by_number : division_sort::counting_passes;
  if (how == division_sort::table_by_number) {
    // The table keeps a division's two places beside its number: half the memory.
    constexpr std::uint32_t none = 0xFFFFFFFFu;
    std::vector<std::uint32_t> places_by_number(bound, none);
    for (division d : divisions) places_by_number[d.first_number] = std::uint32_t{d.lowest} << 16 | d.middle;
    divisions.clear();
    for (std::uint32_t number = 0; number < bound; ++number) {
      std::uint32_t places = places_by_number[number];
      if (places != none)
        divisions.push_back({number, static_cast<std::uint16_t>(places >> 16), static_cast<std::uint16_t>(places)});
    }
    return;
  }
  std::vector<division> sorted(divisions.size());
  for (int shift = 0; shift < 24; shift += 8) {
    std::size_t start[257] = {};
    for (division d : divisions) ++start[((d.first_number >> shift) & 255) + 1];
    for (std::size_t k = 1; k < 257; ++k) start[k] += start[k - 1];
    for (division d : divisions) sorted[start[(d.first_number >> shift) & 255]++] = d;
    divisions.swap(sorted);
  }
}

// Every division into three present parts, in the order of their first assignment numbers.
std::vector<division> find_divisions(const query_parts& parts, division_sort how) {
  // Each division is met once, as parts lowest <= middle <= highest by index.
  std::vector<division> divisions;
  const std::size_t words_per_set = (parts.present.size() + 63) / 64;
  std::vector<std::uint64_t> holding(parts.query.size() * words_per_set);
  for (std::size_t j = 0; j < parts.present.size(); ++j)
    for (std::uint32_t m = parts.present[j].mask; m != 0; m &= m - 1)
      holding[static_cast<std::size_t>(__builtin_ctz(m)) * words_per_set + j / 64] |= std::uint64_t{1} << (j % 64);
  const first_number_terms terms = terms_of(parts);
  const std::uint32_t whole = parts.part_count - 1;
  auto index_above = [](std::uint32_t bound, const present_part& part) { return bound < part.index; };
  for (std::size_t lowest = 0; lowest < parts.present.size(); ++lowest) {
    std::uint32_t rest = whole - parts.present[lowest].index;
    if (parts.present[lowest].index > rest / 2) break;
    auto end = std::upper_bound(parts.present.begin() + static_cast<std::ptrdiff_t>(lowest), parts.present.end(),
                                rest / 2, index_above);
    add_divisions(parts, holding, words_per_set, terms, lowest, static_cast<std::size_t>(end - parts.present.begin()),
                  divisions);
  }
  sort_by_first_number(divisions, power_of_three[parts.query.size() - 1], how);
  return divisions;
}

void print_division(const query_parts& parts, division d) {
  const present_part* s[3] = {&parts.present[d.lowest], &parts.present[d.middle], nullptr};
  s[2] = &present_at(parts, parts.part_count - 1 - s[0]->index - s[1]->index);
  // Printed in the order of their signatures, whatever the order of their indices.
  auto before = [](const present_part* a, const present_part* b) { return a->rank < b->rank; };
  if (before(s[1], s[0])) std::swap(s[0], s[1]);
  if (before(s[2], s[1])) std::swap(s[1], s[2]);
  if (before(s[1], s[0])) std::swap(s[0], s[1]);
  print_line("  ", s[0]->signature, " : ", s[1]->signature, " : ", s[2]->signature, " : ", s[0]->words.size(), "*",
             s[1]->words.size(), "*", s[2]->words.size(), " entries");
  print_words("    0:", s[0]->words);
  print_words("    1:", s[1]->words);
  print_words("    2:", s[2]->words);
}

}  // namespace

void search_three_words(const query_parts& parts, division_sort how) {
  print_separator();
  if (parts.query.size() < 3) {
    print_line("sorry, too short.");
    return;
  }
  if (parts.query.size() > longest_three_word_query) {
    print_line("sorry, too long word.");
    return;
  }
  for (division d : find_divisions(parts, how)) print_division(parts, d);
}
