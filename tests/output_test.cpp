#include "output.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "temporary_folder.h"

#if defined(_WIN32)
#include <io.h>
#define dup _dup
#define dup2 _dup2
#define close _close
#else
#include <unistd.h>
#ifndef O_BINARY
#define O_BINARY 0
#endif
#endif

namespace {

// What the printing calls send to the output channel, captured.
std::string printed_by(const std::function<void()>& print) {
  std::string captured;
  capture_output(&captured);
  print();
  capture_output(nullptr);
  return captured;
}

TEST(Output, LinesAndWordLinesKeepTheirOrder) {
  std::string printed = printed_by([] {
    print_line("word : ", "stop");
    print_word_line("  ", "post");
    print_line("  ", "op", " : ", "st", " : ", 1, "*", 12, " entries");
    print_word_line("    fm:", "op");
    print_word_line("    la:", "st");
    print_line("------------------------");
  });
  EXPECT_EQ(printed, "word : stop\n  post\n  op : st : 1*12 entries\n    fm:op\n    la:st\n------------------------\n");
}

// Each case prints one line; a table, since every kind of piece can go wrong alone.
struct line_case {
  const char* name;
  std::function<void()> print;
  std::string expected;
};

TEST(Output, EachKindOfPieceIsPrintedAsItIs) {
  const std::string query = "50%d%s%n";
  const char* c_string = "taps";
  char mutable_text[] = "spat";
  char* mutable_pointer = mutable_text;
  const std::string with_zero("a\0b", 3);
  const line_case cases[] = {
      {"a literal alone", [] { print_line("Single word : 0 words"); }, "Single word : 0 words\n"},
      {"no pieces at all", [] { print_line(); }, "\n"},
      {"an empty literal", [] { print_line(""); }, "\n"},
      {"empty pieces of every kind",
       [] { print_line("<", "", std::string(), std::string_view(), static_cast<const char*>(""), ">"); }, "<>\n"},
      {"a std::string", [&] { print_line("word : ", query); }, "word : 50%d%s%n\n"},
      {"a std::string_view", [&] { print_line("word : ", std::string_view(query)); }, "word : 50%d%s%n\n"},
      {"a const char*", [&] { print_line("word : ", query.c_str()); }, "word : 50%d%s%n\n"},
      {"a const char* pointing at a literal", [&] { print_line("[", c_string, "]"); }, "[taps]\n"},
      {"a char*, as argv's are", [&] { print_line("usage: ", mutable_pointer, " word"); }, "usage: spat word\n"},
      {"a string holding a zero byte", [&] { print_line(with_zero, "|", std::string_view(with_zero)); },
       std::string("a\0b|a\0b\n", 8)},
      {"a percent sign in a literal", [] { print_line("100% of ", 7, "%d"); }, "100% of 7%d\n"},
      {"a string view into the middle of a string", [&] { print_line(std::string_view(query).substr(2, 4)); },
       "%d%s\n"},
  };
  for (const line_case& c : cases) EXPECT_EQ(printed_by(c.print), c.expected) << "case " << c.name;
}

TEST(Output, IntsAreWrittenInDecimal) {
  struct number_case {
    int value;
    const char* expected;
  };
  const number_case cases[] = {
      {0, "0"},
      {7, "7"},
      {9, "9"},
      {10, "10"},
      {12, "12"},
      {99, "99"},
      {100, "100"},
      {65536, "65536"},
      {1000000000, "1000000000"},
      {-1, "-1"},
      {-7, "-7"},
      {-10, "-10"},
      {INT_MAX, "2147483647"},
      {INT_MIN, "-2147483648"},
      {INT_MIN + 1, "-2147483647"},
  };
  for (const number_case& c : cases) {
    std::string printed = printed_by([&] { print_line("<", c.value, ">"); });
    EXPECT_EQ(printed, std::string("<") + c.expected + ">\n") << "case " << c.expected;
  }
  // The longest numbers side by side: each takes the most room a number can.
  EXPECT_EQ(printed_by([] { print_line(INT_MIN, INT_MIN, "*", INT_MAX, INT_MIN); }),
            "-2147483648-2147483648*2147483647-2147483648\n")
      << "case four numbers of the greatest length in one line";
}

TEST(Output, WordLinesTakeTheirBytesAsTheyAre) {
  std::string printed = printed_by([] {
    print_word_line("  ", "%s%n");
    print_word_line("    0:", "");
    print_word_line("", "a");
    print_word_line(std::string_view("    1:xyz", 6), std::string_view("abcdef", 3));
  });
  EXPECT_EQ(printed, "  %s%n\n    0:\na\n    1:abc\n");
}

// Lines far longer than the 64 KiB at which the buffer is written out, and than the room
// it starts with: the buffer grows, and the lines around them are kept in order.
TEST(Output, LinesLongerThanTheBufferAreWhole) {
  const std::string long_word(300000, 'w');
  const std::string expected = "before\n" + long_word + " : 1\n    fm:" + long_word + "\nafter\n";
  std::string printed = printed_by([&] {
    print_line("before");
    print_line(long_word, " : ", 1);
    print_word_line("    fm:", long_word);
    print_line("after");
  });
  EXPECT_EQ(printed.size(), expected.size());
  EXPECT_TRUE(printed == expected) << "the long lines differ";
}

// Standard output sent to a file while it lives, so the lines take the real way out:
// buffered, written in blocks, the buffer grown with lines still waiting in it.
class standard_output_to_file {
 public:
  standard_output_to_file() {
    std::fflush(stdout);  // the test framework's own lines go before, not into the file
    saved_ = dup(1);
    int file = open(folder_.path_of("output").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_BINARY, 0644);
    if (saved_ < 0 || file < 0 || dup2(file, 1) < 0) throw std::runtime_error("cannot send standard output to a file");
    close(file);
  }
  // Writes out what is still buffered, gives standard output back and returns the file.
  std::string finish() {
    end_report();
    dup2(saved_, 1);
    close(saved_);
    return folder_.read_file("output");
  }

 private:
  temporary_folder folder_;
  int saved_ = -1;
};

TEST(Output, ALongLineJoinsTheLinesWaitingInTheBuffer) {
  // 60,000 bytes of short lines wait in the buffer (it is written out at 64 KiB), then a
  // line of 1 MiB needs more room than the buffer has: the waiting lines must be kept
  // ahead of it, and so must the lines after it.
  const std::string long_word(std::size_t{1} << 20, 'l');
  std::string expected;
  standard_output_to_file output;
  for (int i = 0; i < 5000; ++i) {
    print_line("line ", i + 100000);
    expected += "line " + std::to_string(i + 100000) + "\n";
  }
  print_word_line("  ", long_word);
  print_line("last");
  expected += "  " + long_word + "\nlast\n";
  std::string written = output.finish();
  EXPECT_EQ(written.size(), expected.size());
  EXPECT_TRUE(written == expected) << "the bytes written differ; the first 100: " << written.substr(0, 100);
}

}  // namespace
