/*
 * Checks ansi_spelling, which turns a wide string into bytes of the ANSI code page, and
 * ansi_arguments, which does the same for a whole argument list. The ASCII test runs on any code
 * page. The others hold code page 1252's spellings and skip on any other code page. In those cases
 * each character the code page lacks must come out as a single '?', never as a similar-looking
 * letter or digit.
 */
#include "ansi_spelling.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

TEST(AnsiSpelling, AsciiIsItself) {
  const wchar_t* cases[] = {L"", L"words01", L"list-07", L"a?b", L"*", L"50%d%s%n", L"ten nis"};
  for (const wchar_t* text : cases) {
    std::wstring wide = text;
    // The expected string narrows each wchar_t to a char, which matches the input only because
    // every case is ASCII; the empty case checks that nothing is added.
    EXPECT_EQ(ansi_spelling(wide), std::string(wide.begin(), wide.end()))
        << "case " << std::string(wide.begin(), wide.end());
  }
}

TEST(AnsiSpelling, WhatTheCodePageLacksIsAQuestionMarkNeverALookAlike) {
  if (GetACP() != 1252) GTEST_SKIP() << "the spellings below are code page 1252's";
  struct spelling_case {
    const char* name;
    std::wstring text;
    std::string spelled;
  } cases[] = {
      {"a letter of the code page", L"caf\u00E9", "caf\xE9"},
      {"a code page byte that is not Latin-1", L"\u20AC5",
       "\x80"
       "5"},
      {"a letter best fit would make l", L"\u0142isten", "?isten"},
      {"fullwidth letters", L"\uFF4C\uFF49\uFF53\uFF54\uFF45\uFF4E", "??????"},
      {"fullwidth digits are no digits", L"full\uFF10\uFF11", "full??"},
      {"a character outside the code page", L"jp\u65E508", "jp?08"},
      {"a combining accent", L"e\u0301", "e?"},
  };
  // A failing case names itself, since several cases share the same expected '?' bytes.
  for (const spelling_case& c : cases) EXPECT_EQ(ansi_spelling(c.text), c.spelled) << "case " << c.name;
}

TEST(AnsiArguments, EachArgumentIsSpelledInTheCodePageAndTheListEndsInANullPointer) {
  if (GetACP() != 1252) GTEST_SKIP() << "the spellings below are code page 1252's";
  // The program path comes first and is spelled like any other argument; the empty string checks
  // that an empty argument stays empty rather than being dropped.
  std::vector<std::wstring> wide = {L"C:\\tools\\anagrams.exe", L"\u0142isten", L"", L"caf\u00E9", L"*", L"ten nis"};
  std::vector<wchar_t*> wide_arguments;
  // The pointers point into the strings held by `wide`, so that vector must outlive the call and
  // must not change size in the meantime.
  for (std::wstring& argument : wide) wide_arguments.push_back(&argument[0]);
  wide_arguments.push_back(nullptr);

  char** arguments = ansi_arguments(static_cast<int>(wide.size()), wide_arguments.data());
  const std::vector<std::string> expected = {"C:\\tools\\anagrams.exe", "?isten", "", "caf\xE9", "*", "ten nis"};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_NE(arguments[i], nullptr) << "argument " << i;
    EXPECT_EQ(std::string(arguments[i]), expected[i]) << "argument " << i;
  }
  // With six arguments, arguments[6] must be the null pointer that ends the list, as
  // wide_arguments ends in one.
  EXPECT_EQ(arguments[expected.size()], nullptr);
}

}  // namespace
