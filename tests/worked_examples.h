// Searches worked out by hand from the program's rules: each a small dictionary, a query
// word and the exact report of each of the three searches. The search unit tests check
// the searches (and the literal reference) against them; the end-to-end tests check the
// built program, given the words as a word list.
#pragma once

#include <string>
#include <vector>

// Inline, so that they are ready before any test file's own constants made of them.
inline const std::string separator = "------------------------\n";
inline const std::string no_single_word = "Single word : 0 words\n";
inline const std::string too_short = "sorry, too short.\n";
inline const std::string too_long = "sorry, too long word.\n";
inline const std::string nothing_found = "";

struct worked_example {
  const char* name;
  std::vector<std::string> words;  // all different
  std::string query;
  // What each search prints after its separator line.
  std::string single;
  std::string two;
  std::string three;
};

const std::vector<worked_example>& worked_examples();

// The three searches' report: each search's lines after its separator line.
std::string report(const worked_example& example);

// Every non-empty sub-multiset of letters (given in ascending order), each as a word of
// ascending letters: a dictionary in which every part of a query of those letters is a
// word, so that every division of it is printed.
std::vector<std::string> every_part_of(const std::string& letters);
