/*
 * Checks that ansi_arguments turns a wide argument vector into narrow strings in the active code
 * page, and ends the result with a null pointer as argv does.
 */
#include "platform_arguments.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

TEST(PlatformArguments, EachArgumentIsSpelledInTheCodePageAndTheListEndsInANullPointer) {
  // The expected bytes hold only under code page 1252; a character that page cannot spell comes
  // out as '?', as the second argument shows.
  if (GetACP() != 1252) GTEST_SKIP() << "the spellings below are code page 1252's";
  std::vector<std::wstring> wide = {L"C:\\tools\\anagrams.exe", L"\u0142isten", L"", L"caf\u00E9", L"*", L"ten nis"};
  std::vector<wchar_t*> wide_arguments;
  for (std::wstring& argument : wide) wide_arguments.push_back(&argument[0]);
  wide_arguments.push_back(nullptr);

  char** arguments = ansi_arguments(static_cast<int>(wide.size()), wide_arguments.data());
  const std::vector<std::string> expected = {"C:\\tools\\anagrams.exe", "?isten", "", "caf\xE9", "*", "ten nis"};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_NE(arguments[i], nullptr) << "argument " << i;
    EXPECT_EQ(std::string(arguments[i]), expected[i]) << "argument " << i;
  }
  EXPECT_EQ(arguments[expected.size()], nullptr);
}

}  // namespace
