// A query word worked out once for all three searches: its signature, its parts, and
// everything the searches need about the parts the dictionary holds.
//
// A part is a sub-multiset of the query's letters. It is named by an index in a mixed
// radix with one digit per distinct letter (the copies of that letter in the part), the
// greatest letter the most significant digit. Two facts make this the searches' number:
//  - the complement of part i (the letters the query has left over) is part_count-1-i,
//    and when part j fits inside part i, what is left is simply part i-j;
//  - ordering parts by index is ordering them by the smallest split mask or assignment
//    number that puts exactly those letters in one place, the order in which a walk over
//    masks or assignment numbers first meets them.
//
// For example, the query signature aabc has the distinct letters a, b, c with 2, 1 and 1
// copies, so its digits count 0..2, 0..1 and 0..1 copies and their place values (radix)
// are 1, 3 and 3*2 = 6; there are 3*2*2 = 12 parts, indices 0 (the empty part) to 11
// (aabc). The part ab has the digits a=1, b=1, c=0: index 1*1 + 1*3 + 0*6 = 4. Its
// complement is 11-4 = 7 = 1*1 + 0*3 + 1*6, the part ac. The letters of aabc stand at
// positions 0, 1 (a), 2 (b) and 3 (c), a letter's copies taken from its first position
// on, so the mask of ab is bits 0 and 2, 0b0101.
//
// Promises: parts_of lists every non-empty part that is a dictionary signature, in
// ascending index order, for a plain lowercase query of 2 to longest_divided_query
// bytes (the only ones a search divides); for any other query the list is empty. It
// finds them either by looking each part up or, when the query has more parts than that
// is worth, by one pass over the dictionary's signatures, so a long query makes no more
// lookups than a short one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/signature_dictionary.h"

// The longest query the two-word search divides; the three-word search stops earlier.
constexpr std::size_t longest_divided_query = 20;

// A part the dictionary holds.
struct present_part {
  std::uint32_t index;
  std::uint32_t mask;  // bit p set when the part holds the query signature's p-th letter
  std::uint32_t rank;  // where its signature sorts among those of the present parts
  std::string signature;
  word_set words;
};

struct query_parts {
  signature query;                    // the query word's signature
  std::string distinct_letters;       // ascending
  std::vector<int> copies;            // how often each distinct letter occurs
  std::vector<int> first_position;    // where its first copy stands in the signature
  std::vector<std::uint32_t> radix;   // place value of each distinct letter's digit
  std::uint32_t part_count = 1;       // the empty part and the whole query included
  std::vector<present_part> present;  // ascending by index, the empty part left out
  std::vector<std::uint8_t> digits;   // by place in present: a row of copies per letter
  std::vector<std::uint32_t> place;   // by index: the part's place in present, or absent
};

constexpr std::uint32_t absent = 0xFFFFFFFFu;

enum class presence_search { automatic, look_up_each_part, scan_dictionary };

// REQUIRES: words are no longer added to the dictionary (finish_adding_words was called).
query_parts parts_of(std::string_view word, presence_search how = presence_search::automatic);

// The present part of this index. REQUIRES: parts.place[index] != absent.
inline const present_part& present_at(const query_parts& parts, std::uint32_t index) {
  return parts.present[parts.place[index]];
}

// The copies of each distinct letter that the present part at this place holds.
inline const std::uint8_t* digits_of(const query_parts& parts, std::size_t place) {
  return &parts.digits[place * parts.distinct_letters.size()];
}
