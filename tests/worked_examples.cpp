/*
 * Holds the hand-worked examples in function-local statics, built on the first call and returned
 * by reference; report joins an example's three expected outputs, each behind the separator line;
 * every_part_of lists each distinct sub-multiset of sorted letters once, so that a dictionary of
 * them makes every division of the query a match.
 */
#include "worked_examples.h"

const std::vector<worked_example>& worked_examples() {
  // Expected single-word output shared by the first two examples: the same four anagrams,
  // ascending, whether or not the query is itself listed.
  static const std::string four_anagrams = "Single word : 4 words\n  enlist\n  listen\n  silent\n  tinsel\n";
  static const std::string a_and_b = "  a : b : 1*1 entries\n    fm:a\n    la:b\n";
  // Built once, after the two strings above it, on the first call.
  static const std::vector<worked_example> examples = {
      {"one-word anagrams ascending, the query not itself a word",
       {"listen", "silent", "enlist", "tinsel"},
       "inlets",
       four_anagrams,
       nothing_found,
       nothing_found},
      {"the query itself is listed",
       {"listen", "silent", "enlist", "tinsel"},
       "silent",
       four_anagrams,
       nothing_found,
       nothing_found},
      {"two letters, the single mask", {"a", "b"}, "ba", no_single_word, a_and_b, too_short},
      {"the greatest letter never starts a division",
       {"op", "st", "so"},
       "stop",
       no_single_word,
       "  op : st : 1*1 entries\n    fm:op\n    la:st\n",
       nothing_found},
      {"divisions in the order of their first mask",
       {"en", "list", "nil", "set", "sen", "lit"},
       "listen",
       no_single_word,
       "  en : ilst : 1*1 entries\n    fm:en\n    la:list\n"
       "  iln : est : 1*1 entries\n    fm:nil\n    la:set\n"
       "  ens : ilt : 1*1 entries\n    fm:sen\n    la:lit\n",
       nothing_found},
      {"equal halves printed once",
       {"ab", "ba"},
       "aabb",
       no_single_word,
       "  ab : ab : 2*2 entries\n    fm:ab\n    fm:ba\n    la:ab\n    la:ba\n",
       nothing_found},
      {"a repeated letter's copies, the mirror passed over",
       {"b", "ab"},
       "abb",
       no_single_word,
       "  b : ab : 1*1 entries\n    fm:b\n    la:ab\n",
       nothing_found},
      {"three groups sorted",
       {"a", "b", "c"},
       "cab",
       no_single_word,
       nothing_found,
       "  a : b : c : 1*1*1 entries\n    0:a\n    1:b\n    2:c\n"},
      {"two equal groups",
       {"ab", "c"},
       "aabbc",
       no_single_word,
       nothing_found,
       "  ab : ab : c : 1*1*1 entries\n    0:ab\n    1:ab\n    2:c\n"},
      {"three equal groups, one word three times",
       {"a"},
       "aaa",
       no_single_word,
       nothing_found,
       "  a : a : a : 1*1*1 entries\n    0:a\n    1:a\n    2:a\n"},
      {"three groups in the order of their first assignment number",
       {"a", "b", "c", "d", "ab", "ac", "ad", "bc", "bd", "cd"},
       "abcd",
       no_single_word,
       "  ab : cd : 1*1 entries\n    fm:ab\n    la:cd\n"
       "  ac : bd : 1*1 entries\n    fm:ac\n    la:bd\n"
       "  bc : ad : 1*1 entries\n    fm:bc\n    la:ad\n",
       "  a : b : cd : 1*1*1 entries\n    0:a\n    1:b\n    2:cd\n"
       "  a : bd : c : 1*1*1 entries\n    0:a\n    1:bd\n    2:c\n"
       "  a : bc : d : 1*1*1 entries\n    0:a\n    1:bc\n    2:d\n"
       "  ad : b : c : 1*1*1 entries\n    0:ad\n    1:b\n    2:c\n"
       "  ac : b : d : 1*1*1 entries\n    0:ac\n    1:b\n    2:d\n"
       "  ab : c : d : 1*1*1 entries\n    0:ab\n    1:c\n    2:d\n"},
      {"a letter no word has", {"a", "b", "ab"}, "aB", no_single_word, nothing_found, too_short},
      {"the empty word is no part", {"", "ab"}, "", "Single word : 1 words\n  \n", nothing_found, too_short},
      {"a capital letter finds nothing",
       {"listen", "silent", "en", "list"},
       "Listen",
       no_single_word,
       nothing_found,
       nothing_found},
      {"a hyphen finds nothing",
       {"listen", "silent", "en", "list"},
       "lis-ten",
       no_single_word,
       nothing_found,
       nothing_found},
  };
  return examples;
}

std::string report(const worked_example& example) {
  // Single, two and three searches, in that order, each after a separator.
  return separator + example.single + separator + example.two + separator + example.three;
}

std::vector<std::string> every_part_of(const std::string& letters) {
  // Trace for abb: after a the parts are '' and a; b adds b and ab; the second b extends only b
  // and ab, to bb and abb; dropping '' leaves a, b, ab, bb, abb.
  std::vector<std::string> parts{""};
  for (std::size_t i = 0; i < letters.size(); ++i) {
    // A repeated letter extends only the parts that took its previous copy.
    std::size_t count = parts.size();
    // Each count of a repeated letter is built by one path only, so no part appears twice.
    for (std::size_t k = 0; k < count; ++k)
      if (i == 0 || letters[i] != letters[i - 1] || (!parts[k].empty() && parts[k].back() == letters[i]))
        parts.push_back(parts[k] + letters[i]);
  }
  // Drops the empty seed part.
  parts.erase(parts.begin());
  return parts;
}
