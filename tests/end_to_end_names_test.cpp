// The built program, run in fresh folders, on file names and query words beyond ASCII.
// Linux names and arguments are bytes and are printed as they are. The Windows program
// (ANAGRAMS_LINE_END=crlf, run under Wine in a UTF-8 locale whose ANSI code page is 1252)
// lists and opens each file by its wide name and spells names and arguments in code page
// 1252, with '?' for each character the code page lacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "end_to_end_support.h"
#include "temporary_folder.h"

namespace {

bool windows_program() { return line_end() == "\r\n"; }

// An entry's name in UTF-8 (as Linux holds it and prints it, and as Wine reads it), the
// name the Windows program prints for it, its bytes, and its count line's number.
struct named_file {
  std::string utf8_name;
  std::string windows_name;
  std::string bytes;
  int count;  // -1: not a word list
};

struct names_case {
  std::string name;
  std::vector<named_file> files;
  std::vector<std::string> queries;
  std::string expected_blocks;
};

void check_names_case(const names_case& c) {
  temporary_folder folder;
  for (const named_file& file : c.files) folder.write_file(file.utf8_name, file.bytes);
  run_result result = run_anagrams(folder.path(), c.queries);

  std::vector<std::string> expected_counts;
  int total = 0;
  for (const named_file& file : c.files) {
    if (file.count < 0) continue;
    expected_counts.push_back(count_line(windows_program() ? file.windows_name : file.utf8_name, file.count));
    total += file.count;
  }
  expect_loading_output(result.standard_output, expected_counts, total_line(total) + c.expected_blocks, c.name);
  EXPECT_TRUE(result.exited) << "case " << c.name;
  EXPECT_EQ(result.exit_status, 0) << "case " << c.name;
}

// UTF-8 of the characters below.
const std::string l_stroke = "\xC5\x82";         // U+0142, best fit gives 'l'
const std::string e_acute = "\xC3\xA9";          // U+00E9, 0xE9 in code page 1252
const std::string fullwidth_0 = "\xEF\xBC\x90";  // U+FF10, best fit gives '0'
const std::string fullwidth_1 = "\xEF\xBC\x91";  // U+FF11, best fit gives '1'
const std::string sun = "\xE6\x97\xA5";          // U+65E5, not in code page 1252
const std::string book = "\xE6\x9C\xAC";         // U+672C, not in code page 1252
const std::string fullwidth_listen =             // U+FF4C U+FF49 U+FF53 U+FF54 U+FF45 U+FF4E
    "\xEF\xBD\x8C\xEF\xBD\x89\xEF\xBD\x93\xEF\xBD\x94\xEF\xBD\x85\xEF\xBD\x8E";

TEST(EndToEndNames, EachListIsReadOnceForItselfAndPrintedWithoutLookAlikes) {
  const std::string nothing_in_delta =
      block("delta", no_single_word, nothing_found, nothing_found);  // delta is only in the list never read
  check_names_case({"names beyond ASCII",
                    {
                        {"s" + l_stroke + "owa01", "s?owa01", "slowa\n", 1},
                        {"pll09", "pll09", "alpha\n", 1},
                        {"pl" + l_stroke + "09", "pl?09", "beta\ngamma\n", 2},
                        {"full" + fullwidth_0 + fullwidth_1, "", "delta\n", -1},
                        {"full01", "full01", "epsilon\nzeta\neta\n", 3},
                        {"jp" + sun + "08", "jp?08", "theta\niota\nkappa\nlambda\n", 4},
                        {"jp" + book + "08", "jp?08", "mu\nnu\nxi\nomicron\npi\n", 5},
                        {"caf" + e_acute + "01",
                         "caf\xE9"
                         "01",
                         "rho\nsigma\ntau\n", 3},
                        {"plain42", "plain42", "chi\nphi\n", 2},
                    },
                    {"delta"},
                    nothing_in_delta});
}

TEST(EndToEndNames, DeviceNamesAreDevicesOnWindowsOnly) {
  // Linux has no such names: there these are ordinary lists.
  const int count = windows_program() ? 0 : 1;
  check_names_case({"device names",
                    {
                        {"NUL.10", "NUL.10", "nul\n", count},
                        {"CON.11", "CON.11", "con\n", count},
                        {"words12", "words12", "word\n", 1},
                    },
                    {"lun"},
                    block("lun", "Single word : " + std::to_string(count) + " words\n" + (count ? "  nul\n" : ""),
                          nothing_found, nothing_found)});
}

TEST(EndToEndNames, QueryWordsAreSearchedAsTyped) {
  const std::string listen_silent = "Single word : 2 words\n  listen\n  silent\n";
  const std::string en_list = "  en : ilst : 1*1 entries\n    fm:en\n    la:list\n";
  // Linux searches the UTF-8 bytes; Windows the code page's spelling, so neither finds
  // listen for a word that only looks like it.
  const std::string l_stroke_query = windows_program() ? "?isten" : l_stroke + "isten";
  const std::string fullwidth_query = windows_program() ? "??????" : fullwidth_listen;
  const std::string cafe_query = windows_program() ? "caf\xE9" : "caf" + e_acute;
  // 18 bytes on Linux: too long for three words; 6 on Windows.
  const std::string fullwidth_three = windows_program() ? nothing_found : too_long;
  check_names_case({"queries beyond ASCII",
                    {{"words01", "words01", "listen\nsilent\nen\nlist\n", 4}},
                    {l_stroke + "isten", fullwidth_listen, "caf" + e_acute, "listen", "tinsel"},
                    block(l_stroke_query, no_single_word, nothing_found, nothing_found) +
                        block(fullwidth_query, no_single_word, nothing_found, fullwidth_three) +
                        block(cafe_query, no_single_word, nothing_found, nothing_found) +
                        block("listen", listen_silent, en_list, nothing_found) +
                        block("tinsel", listen_silent, en_list, nothing_found)});
}

}  // namespace
