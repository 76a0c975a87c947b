#include "end_to_end_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

using program_runner::launcher;
using program_runner::line_end;

std::string block(const std::string& query, const std::string& single, const std::string& two,
                  const std::string& three) {
  return "word : " + query + "\n" + separator + single + separator + two + separator + three;
}

std::string count_line(const std::string& name, int count) { return name + " : " + std::to_string(count) + " words\n"; }

std::string total_line(int total) { return "--total : " + std::to_string(total) + " words\n"; }

std::vector<std::string> leading_count_lines(const std::string& output, std::size_t* end) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    std::size_t stop = output.find(line_end(), start);
    if (stop == std::string::npos) break;
    std::string line = output.substr(start, stop - start);
    if (line.rfind("--total : ", 0) == 0 || line.rfind("word : ", 0) == 0 || line.find(" : ") == std::string::npos)
      break;
    lines.push_back(line + "\n");
    start = stop + line_end().size();
  }
  if (end) *end = start;
  return lines;
}

std::vector<std::string> listed_names(const std::string& output) {
  std::vector<std::string> names;
  for (const std::string& line : leading_count_lines(output)) names.push_back(line.substr(0, line.rfind(" : ")));
  return names;
}

bool sanitized() {
  const char* value = std::getenv("ANAGRAMS_SANITIZED");
  return value != nullptr && std::string(value) == "1";
}

void expect_clean_exit(const program_runner::run_result& result, const std::string& case_name) {
  EXPECT_FALSE(result.timed_out) << "case " << case_name << ": still running at the time limit, killed";
  EXPECT_TRUE(result.exited) << "case " << case_name << ": killed by signal " << result.signal_number;
  EXPECT_EQ(result.exit_status, 0) << "case " << case_name;
  if (!launcher()) {
    EXPECT_EQ(result.standard_error, "") << "case " << case_name;
  }
}
