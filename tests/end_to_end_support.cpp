/*
 * Builds the expected text of a run and checks a run's output against it. block, count_line and
 * total_line produce lines that end in "\n". leading_count_lines splits the real output on the
 * program's own line end and collects count lines until the total line, a query heading or a line
 * without " : ". expect_loading_output compares those lines as an unordered multiset. It then
 * requires the remaining output to equal the expected text after with_line_ends has converted its
 * line ends.
 */
#include "end_to_end_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

std::string block(const std::string& query, const std::string& single, const std::string& two,
                  const std::string& three) {
  // The three searches always follow the heading in the same order: single word, two words, three
  // words, each after the same separator.
  return "word : " + query + "\n" + separator + single + separator + two + separator + three;
}

std::string count_line(const std::string& name, int count) { return name + " : " + std::to_string(count) + " words\n"; }

std::string total_line(int total) { return "--total : " + std::to_string(total) + " words\n"; }

std::vector<std::string> leading_count_lines(const std::string& output, std::size_t* end) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    // Splitting on line_end() means a CRLF run yields lines without the CR; any text after the
    // last line end is never collected.
    std::size_t stop = output.find(line_end(), start);
    if (stop == std::string::npos) break;
    std::string line = output.substr(start, stop - start);
    // rfind(prefix, 0) == 0 is a starts-with test; the third condition stops at the first line
    // that cannot be a "name : n words" line.
    if (line.rfind("--total : ", 0) == 0 || line.rfind("word : ", 0) == 0 || line.find(" : ") == std::string::npos)
      break;
    // Appends "\n" rather than line_end(), so the lines compare directly with count_line's output
    // on every platform.
    lines.push_back(line + "\n");
    start = stop + line_end().size();
  }
  // start now points just past the last count line, at the total line; it is 0 when the output has
  // no count lines.
  if (end) *end = start;
  return lines;
}

std::vector<std::string> listed_names(const std::string& output) {
  std::vector<std::string> names;
  // Cuts at the last " : ", so a name that itself contains " : " keeps it: "a : b : 3 words" gives
  // "a : b".
  for (const std::string& line : leading_count_lines(output)) names.push_back(line.substr(0, line.rfind(" : ")));
  return names;
}

bool sanitized() {
  const char* value = std::getenv("ANAGRAMS_SANITIZED");
  return value != nullptr && std::string(value) == "1";
}

run_options with_time_limit(run_options options) {
  options.time_limit = hang_limit;
  return options;
}

void expect_no_hang(const run_result& result, const std::string& case_name) {
  EXPECT_FALSE(result.timed_out) << "case " << case_name << ": still running after " << hang_limit.count()
                                 << " s, killed";
}

void expect_clean_exit(const run_result& result, const std::string& case_name) {
  expect_no_hang(result, case_name);
  EXPECT_TRUE(result.exited) << "case " << case_name << ": killed by signal " << result.signal_number;
  EXPECT_EQ(result.exit_status, 0) << "case " << case_name;
  // An emulator may write to standard error, so standard error is required to be empty only for a
  // native run.
  if (!launcher()) {
    EXPECT_EQ(result.standard_error, "") << "case " << case_name;
  }
}

void expect_loading_output(const std::string& output, std::vector<std::string> expected_counts,
                           const std::string& expected_rest, const std::string& case_name) {
  std::size_t start = 0;
  std::vector<std::string> printed_counts = leading_count_lines(output, &start);
  // Sorting both lists lets set_difference work as a multiset difference: a line printed twice but
  // expected once shows up once under "not expected".
  std::sort(printed_counts.begin(), printed_counts.end());
  std::sort(expected_counts.begin(), expected_counts.end());
  std::vector<std::string> missing;
  std::vector<std::string> unexpected;
  std::set_difference(expected_counts.begin(), expected_counts.end(), printed_counts.begin(), printed_counts.end(),
                      std::back_inserter(missing));
  std::set_difference(printed_counts.begin(), printed_counts.end(), expected_counts.begin(), expected_counts.end(),
                      std::back_inserter(unexpected));
  auto first_few = [](const std::vector<std::string>& lines) {
    std::string shown;
    // Shows at most eight lines, each without its trailing "\n", and then how many more there are.
    for (std::size_t i = 0; i < lines.size() && i < 8; ++i) shown += "\n    " + lines[i].substr(0, lines[i].size() - 1);
    if (lines.size() > 8) shown += "\n    ... " + std::to_string(lines.size() - 8) + " more";
    return shown;
  };
  EXPECT_TRUE(missing.empty() && unexpected.empty())
      << "case " << case_name << ": count lines differ; " << missing.size() << " missing:" << first_few(missing)
      << "\n  " << unexpected.size() << " not expected:" << first_few(unexpected);
  // Everything after the count lines, starting with the total line, must match exactly.
  EXPECT_EQ(output.substr(start), with_line_ends(expected_rest)) << "case " << case_name;
}
