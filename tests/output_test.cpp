#include "output.h"

#include <gtest/gtest.h>

namespace {

TEST(Output, FormattedAndWordLinesKeepTheirOrder) {
  std::string captured;
  capture_output(&captured);
  print_formatted("word : %s\n", "stop");
  print_word_line("  ", "post");
  print_formatted("  %s : %s : %d*%d entries\n", "op", "st", 1, 12);
  print_word_line("    fm:", "op");
  capture_output(nullptr);
  EXPECT_EQ(captured, "word : stop\n  post\n  op : st : 1*12 entries\n    fm:op\n");
}

TEST(Output, ValuesAreNeverTakenAsFormats) {
  std::string captured;
  capture_output(&captured);
  print_formatted("word : %s\n", "50%d%s%n");
  print_word_line("  ", "%s");
  capture_output(nullptr);
  EXPECT_EQ(captured, "word : 50%d%s%n\n  %s\n");
}

TEST(Output, PercentSignsAndNegativeNumbers) {
  std::string captured;
  capture_output(&captured);
  print_formatted("%d%% of %s, %d%%\n", -7, "ab", 100);
  capture_output(nullptr);
  EXPECT_EQ(captured, "-7% of ab, 100%\n");
}

#if GTEST_HAS_DEATH_TEST
// A conversion the program never uses is a fault in the program: it stops loudly instead
// of printing something else, and a '%' at the very end never reads past the format.
TEST(OutputDeathTest, AnyOtherConversionStopsTheProgram) {
  const char* formats[] = {"%x\n", "%u\n", "%5d\n", "%ld\n", "%c\n", "%n\n", "100%", "%"};
  for (const char* format : formats) {
    EXPECT_DEATH(
        {
          std::string captured;
          capture_output(&captured);
          print_formatted(format, 1);
        },
        "anagrams: unsupported conversion in the format")
        << "format " << format;
  }
}
#endif

}  // namespace
