#include "ansi_spelling.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

TEST(AnsiSpelling, AsciiIsItself) {
  const wchar_t* cases[] = {L"", L"words01", L"list-07", L"a?b", L"*", L"50%d%s%n", L"ten nis"};
  for (const wchar_t* text : cases) {
    std::wstring wide = text;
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
  for (const spelling_case& c : cases) EXPECT_EQ(ansi_spelling(c.text), c.spelled) << "case " << c.name;
}

}  // namespace
