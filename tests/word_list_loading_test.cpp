/*
 * Tests reading and loading word lists. read_words feeds bytes to a word_list_reader in pieces and
 * collects what each call leaves in reader.words, so the line rules are checked against fixed
 * cases and, on random bytes, against literal_words_of. The fixture empties the dictionary and
 * captures printed output around each test, whose files load_word_list and load_word_lists read.
 */
#include "dictionary/word_list_loading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "dictionary/signature_dictionary.h"
#include "output.h"
#include "reference/literal_anagrams.h"
#include "temporary_folder.h"
#include "test_words.h"

namespace {

// The native name of a file created under an ASCII name.
native_name native(const std::string& ascii_name) { return native_name(ascii_name.begin(), ascii_name.end()); }

// Feeds the bytes to a reader in pieces of the given size (0: all at once).
std::vector<std::string> read_words(std::string_view bytes, std::size_t piece = 0) {
  std::vector<std::string> words;
  word_list_reader reader;
  // Collects the words after each call and empties words and pieced, so each call starts from
  // empty lists.
  auto take_words = [&] {
    words.insert(words.end(), reader.words.begin(), reader.words.end());
    reader.words.clear();
    reader.pieced.clear();
  };
  // A piece one longer than the bytes makes a single call; empty bytes make none, leaving only
  // finish_word_list.
  if (piece == 0) piece = bytes.size() + 1;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    read_word_list_bytes(reader, bytes.substr(at, piece));
    take_words();
  }
  // Hands over a last line that has no line feed, as the no-final-line-feed case shows.
  finish_word_list(reader);
  take_words();
  return words;
}

using words = std::vector<std::string>;

struct line_case {
  const char* name;
  std::string bytes;
  words expected;
};

// As the cases show: CR is dropped, 0x1A ends the list, a line with any byte other than a to z is
// dropped whole, and an empty line is the empty word.
const line_case line_cases[] = {
    {"plain lines", "listen\nsilent\n", {"listen", "silent"}},
    {"CR LF", "listen\r\nsilent\r\n", {"listen", "silent"}},
    {"lone CR line is the empty word", "\r\nab\n", {"", "ab"}},
    {"CR inside a word joins it", "ab\rcd\n", {"abcd"}},
    {"CR only separators make one line", "one\rtwo\rthree\r", {"onetwothree"}},
    {"0x1A at the start",
     "\x1A"
     "abc\n",
     {}},
    {"0x1A on a line of its own", "alpha\n\x1A\nbeta\n", {"alpha"}},
    {"0x1A in the middle of a word", "alpha\nbe\x1Ata\ngamma\n", {"alpha", "be"}},
    {"0x1A at the end", "alpha\nbeta\n\x1A", {"alpha", "beta"}},
    {"trailing space", "word \nword\n", {"word"}},
    {"tab", "a\tb\nab\n", {"ab"}},
    {"capitals", "Listen\nLISTEN\nlisten\n", {"listen"}},
    {"digits and hyphens", "x1\na-b\nab\n", {"ab"}},
    {"high bytes", "caf\xc3\xa9\n\xff\nok\n", {"ok"}},
    {"byte-order mark costs the first line",
     "\xef\xbb\xbf"
     "first\nsecond\n",
     {"second"}},
    {"empty line is the empty word", "a\n\nb\n", {"a", "", "b"}},
    {"no final line feed", "a\nlast", {"a", "last"}},
    {"final line feed adds no line", "a\n", {"a"}},
    {"nothing at all", "", {}},
    {"a single line feed", "\n", {""}},
    {"repeats are all handed over", "ab\nab\n", {"ab", "ab"}},
    {"a bad line ends at its line feed",
     "ab\xff"
     "cd\nef\n",
     {"ef"}},
    {"the file example", "listen\r\nsilent\n\nLISTEN\nten nis\nlisten", {"listen", "silent", "", "listen"}},
};

// Reading happens in buffer-sized pieces: where a piece ends must never matter.
TEST(WordListReader, LineRulesInPiecesOfAnySize) {
  // Pieces of one and two bytes split CR LF pairs and can put 0x1A at the start of a piece.
  for (const line_case& c : line_cases)
    for (std::size_t piece : {0, 1, 2, 3, 5})
      EXPECT_EQ(read_words(c.bytes, piece), c.expected) << "case " << c.name << ", pieces of " << piece;
}

TEST(WordListReader, AgreesWithThePlainLineRulesOnRandomBytes) {
  // A fixed seed makes every failing case repeat.
  std::mt19937 pick(2024);
  const std::string_view alphabet(
      "abz\r\n\n\x1A"
      "A \xff`{");
  for (int i = 0; i < 3000; ++i) {
    std::string bytes = random_word(pick, pick() % 40, alphabet);
    // 0x1A is rare in real lists; let most cases reach their end.
    if (pick() % 2) bytes.erase(std::remove(bytes.begin(), bytes.end(), '\x1A'), bytes.end());
    std::size_t piece = pick() % 6;
    ASSERT_EQ(read_words(bytes, piece), literal_words_of(bytes)) << "case " << i << ", pieces of " << piece;
  }
}

class WordListLoading : public testing::Test {
 protected:
  void SetUp() override {
    clear_dictionary();
    capture_output(&printed);
  }
  void TearDown() override {
    capture_output(nullptr);
    clear_dictionary();
  }
  std::string printed;
  test_folder folder;
};

// Lines longer than the read buffer, a rejected line as long, and a CR LF pair split
// between two reads of the buffer's size.
TEST_F(WordListLoading, LinesCrossingReadsAreWhole) {
  // Traced: the bytes start 300004 long, 37860 past two whole reads, so the filler is 131072 - 1 -
  // 37860 = 93211 bytes and the CR lands at 393215, the last byte of the third read.
  constexpr std::size_t read_size = std::size_t{1} << 17;
  std::string long_word(300000, 'q');
  std::string bytes = long_word + "\nab\n";
  std::string filler(read_size - 1 - bytes.size() % read_size, 'c');  // puts the CR last in a read
  bytes += filler + "\r\n" + std::string(200000, 'x') + "Y\nlast";
  folder.write("words01", bytes);
  // The long q word, ab, the filler and last: the x line ending in a capital is rejected.
  EXPECT_EQ(load_word_list(native("words01")), 4);
  finish_adding_words();
  EXPECT_TRUE(find(long_word));
  EXPECT_TRUE(find("ab"));
  EXPECT_TRUE(find(filler));
  // find takes the letters in ascending order, so last is looked up as alst.
  EXPECT_TRUE(find("alst"));
}

TEST_F(WordListLoading, CountsEachWordForTheFirstListThatHasIt) {
  folder.write("a01", "stop\npots\nstop\n");
  // The repeated stop counts once; in the second list pots was already counted, so only tops
  // counts, and a missing file counts 0.
  EXPECT_EQ(load_word_list(native("a01")), 2);
  folder.write("a02", "pots\ntops\n");
  EXPECT_EQ(load_word_list(native("a02")), 1);
  EXPECT_EQ(load_word_list(native("missing01")), 0);
}

TEST_F(WordListLoading, PrintsACountLinePerListThenTheTotal) {
  folder.write("x01", "alpha\nbeta\n");
  folder.write("notalist", "gamma\n");
  // notalist is not read as a list: only x01 is printed and gamma, letters aagmm, is not found.
  load_word_lists();
  EXPECT_EQ(printed, "x01 : 2 words\n--total : 2 words\n");
  EXPECT_FALSE(find("aagmm"));
}

#if defined(_WIN32)
// Lists whose names the ANSI code page spells alike, or spells only with '?': each is read
// once, by its own name, and its words count for it.
TEST_F(WordListLoading, EachWideNamedListIsReadOnceForItself) {
  // The expected '?' spellings below hold only for that code page.
  if (GetACP() != 1252) GTEST_SKIP() << "the spellings below are code page 1252's";
  const std::pair<std::wstring, std::string> lists[] = {
      {L"pll09", "one\n"},
      {L"pl\u014209", "two\nthree\n"},
      {L"s\u0142owa01", "four\nfive\nsix\n"},
      {L"jp\u65E508", "seven\neight\nnine\nten\n"},
      {L"jp\u672C08", "eleven\ntwelve\nthirteen\nfourteen\nfifteen\n"},
      {L"full\uFF10\uFF11", "never\n"},
      {L"full01", "sixteen\nseventeen\n"},
  };
  for (const auto& [name, bytes] : lists) folder.write_native(name, bytes);
  load_word_lists();

  std::vector<std::string> lines = lines_of(printed);
  ASSERT_FALSE(lines.empty());
  // The total 17 is 1+2+3+4+5+2; the list with full-width digits is not counted and its word
  // never, letters eenrv, is not found.
  EXPECT_EQ(lines.back(), "--total : 17 words");
  lines.pop_back();
  // Sorted, so the check does not depend on the order the lists are read in.
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{"full01 : 2 words", "jp?08 : 4 words", "jp?08 : 5 words",
                                             "pl?09 : 2 words", "pll09 : 1 words", "s?owa01 : 3 words"}));
  EXPECT_FALSE(find("eenrv"));
}
#endif

}  // namespace
