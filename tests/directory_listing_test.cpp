/*
 * Tests list_directory_entries and list_word_list_files. list_directory_entries calls a visitor
 * once per entry of the current folder with the entry's name, its native name and whether it ends
 * in two digits; list_word_list_files returns the entries that qualify. Each test writes files
 * through a test_folder and then lists without naming a folder. The relative create_directory
 * calls and the listing both rely on that folder being the working directory. Maps keyed by name
 * count how often each entry is reported.
 */
#include "dictionary/directory_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "dictionary/word_list_loading.h"
#include "temporary_folder.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

TEST(DirectoryListing, YieldsEveryEntryOnce) {
  test_folder folder;
  const char* names[] = {"words01", "en.42", "7", "77", "words1a", ".hidden99", "with space 10"};
  for (const char* name : names) folder.write(name, "a\n");
  std::filesystem::create_directory("x01");
  std::map<std::string, int> seen;
  list_directory_entries([&seen](const directory_entry& entry) { ++seen[entry.name]; });
  for (const char* name : names) EXPECT_EQ(seen[name], 1) << "entry " << name;
  EXPECT_EQ(seen["x01"], 1);
  // "." and ".." may or may not be reported; every other name must be seen exactly once, so no
  // entry is skipped or repeated.
  for (const auto& [name, times] : seen)
    EXPECT_TRUE(name == "." || name == ".." || times == 1) << "entry " << name << " seen " << times << " times";
}

TEST(DirectoryListing, NamesEndingInTwoDigits) {
  struct name_case {
    std::string name;
    bool qualifies;
  };
  // A name qualifies only if its last two characters are both ASCII digits: "12" passes, "7" has
  // one digit, "1a1" ends in 'a','1', and "0x1" ends in 'x','1'.
  std::vector<name_case> cases = {{"words01", true}, {"en.42", true},  {"list-07", true},  {"12", true},
                                  {"77", true},      {"words", false}, {"words1a", false}, {"7", false},
                                  {"1a1", false},    {"0x1", false},   {"a 1", false}};
#if !defined(_WIN32)
  // Linux names are bytes: these end in the UTF-8 of ARABIC-INDIC DIGIT ONE and TWO, and of
  // FULLWIDTH DIGIT ZERO and ONE.
  cases.push_back({"a\xd9\xa1\xd9\xa2", false});
  cases.push_back({"full\xef\xbc\x90\xef\xbc\x91", false});
#endif
  test_folder folder;
  for (const name_case& c : cases) folder.write(c.name, "a\n");
  std::map<std::string, bool> judged;
  list_directory_entries([&judged](const directory_entry& entry) { judged[entry.name] = entry.ends_in_two_digits; });
  for (const name_case& c : cases) {
    // Presence is asserted before judged[c.name] is read, because operator[] would insert false
    // for a missing name and could make a wrong "false" case pass.
    ASSERT_EQ(judged.count(c.name), 1u) << "name " << c.name;
    EXPECT_EQ(judged[c.name], c.qualifies) << "name " << c.name;
  }
}

TEST(DirectoryListing, WordListFilesKeepTheListingOrder) {
  test_folder folder;
  // Of these names, only b02, a01 and c99 end in two digits.
  for (const char* name : {"b02", "a01", "notes", "c99", "7", "x1y"}) folder.write(name, "a\n");
  // A directory with a qualifying name is taken as a word-list file too, so d10 joins the expected
  // lists.
  std::filesystem::create_directory("d10");
  // The lists are these four, in whatever order the platform lists them.
  const std::vector<std::string> lists = {"a01", "b02", "c99", "d10"};
  std::vector<std::string> in_listing_order;
  list_directory_entries([&](const directory_entry& entry) {
    if (std::find(lists.begin(), lists.end(), entry.name) != lists.end()) in_listing_order.push_back(entry.name);
  });
  std::vector<std::string> listed;
  for (const directory_entry& entry : list_word_list_files()) listed.push_back(entry.name);
  // list_word_list_files must keep the raw listing order that list_directory_entries gave for the
  // same names, not sort it.
  EXPECT_EQ(listed, in_listing_order);
  std::sort(in_listing_order.begin(), in_listing_order.end());
  // Sorting afterwards checks, apart from the order, that exactly the four lists were picked.
  EXPECT_EQ(in_listing_order, lists);
}

#if defined(_WIN32)
// Names that Windows keeps in wide characters: each is listed once with its own native
// name, spelled without look-alikes and judged on its own last two characters.
TEST(DirectoryListing, WideNamesKeepTheirOwnCharacters) {
  if (GetACP() != 1252) GTEST_SKIP() << "the spellings below are code page 1252's";
  struct wide_case {
    std::wstring native;
    std::string printed;
    bool qualifies;
  } cases[] = {
      {L"s\u0142owa01", "s?owa01", true},
      {L"pll09", "pll09", true},
      {L"pl\u014209", "pl?09", true},
      {L"full\uFF10\uFF11", "full??", false},
      {L"full01", "full01", true},
      {L"jp\u65E508", "jp?08", true},
      {L"jp\u672C08", "jp?08", true},
      {L"caf\u00E901",
       "caf\xE9"
       "01",
       true},
      {L"euro\u20AC", "euro\x80", false},
  };
  test_folder folder;
  for (const wide_case& c : cases) folder.write_native(c.native, "a\n");
  std::map<std::wstring, std::vector<directory_entry>> listed;
  list_directory_entries([&listed](const directory_entry& entry) { listed[entry.native].push_back(entry); });
  for (const wide_case& c : cases) {
    ASSERT_EQ(listed[c.native].size(), 1u) << "name " << c.printed;
    const directory_entry& entry = listed[c.native][0];
    EXPECT_EQ(entry.name, c.printed) << "name " << c.printed;
    EXPECT_EQ(entry.ends_in_two_digits, c.qualifies) << "name " << c.printed;
  }
}
#endif

}  // namespace
