// Words and text the tests make alike: random words, every ordering of some letters, and
// a text cut into its lines.
#pragma once

#include <random>
#include <string>
#include <string_view>
#include <vector>

// A word of `length` bytes, each picked from alphabet.
std::string random_word(std::mt19937& pick, std::size_t length, std::string_view alphabet);

// Every ordering of letters, ascending. REQUIRES: the letters are all different.
std::vector<std::string> permutations_of(std::string letters);

// The lines of text, without their line feeds; a last line without one counts.
std::vector<std::string> lines_of(const std::string& text);
