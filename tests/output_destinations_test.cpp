// The built program writing to every kind of standard output: a regular file, a pipe, a
// terminal, a non-blocking pipe that its reader drains slowly, and a pipe when memory
// runs out. The bytes never depend on the destination; only how they are cut into
// writes does: a line at a time for a person at a terminal, large blocks otherwise.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "end_to_end_support.h"
#include "program_runner.h"
#include "temporary_folder.h"
#include "test_words.h"

namespace {

using output_kind = run_options::output_kind;

// A word list of every part of the letters, one a line.
std::string list_of_every_part(const std::string& letters) {
  std::string list;
  for (const std::string& word : every_part_of(letters)) list += word + "\n";
  return list;
}

// A folder holding the all-subsets list of a..j, and queries whose reports together
// come to about 850 KB, many times what a pipe holds, ending in one that finds nothing.
struct large_report {
  temporary_folder folder;
  std::vector<std::string> queries{"abcdefghij", "", "abcdefghi", "listen"};
  large_report() { folder.write_file("words01", list_of_every_part("abcdefghij")); }
};

// A terminal gets a write per word line, the rest large blocks: the bytes are the same.
TEST(EndToEndOutput, EveryDestinationGetsTheSameBytes) {
  large_report fixture;
  run_options to_file = with_time_limit();
  to_file.stdout_path = fixture.folder.path_of("report");
  run_result file_run = run_anagrams(fixture.folder.path(), fixture.queries, to_file);
  expect_clean_exit(file_run, "regular file");
  const std::string expected = fixture.folder.read_file("report");
  ASSERT_GT(expected.size(), std::size_t{800000});
  const std::string start =
      with_line_ends(count_line("words01", 1023) + total_line(1023) + "word : abcdefghij\n" + separator);
  EXPECT_EQ(expected.substr(0, start.size()), start);

  struct destination {
    const char* name;
    output_kind kind;
  };
  const destination destinations[] = {
      {"pipe", output_kind::pipe},
      {"terminal", output_kind::terminal},
      {"non-blocking pipe drained slowly", output_kind::slow_non_blocking_pipe},
  };
  for (const destination& d : destinations) {
    // Under Wine a terminal is Wine's console, which adds control sequences of its own.
    if (d.kind == output_kind::terminal && launcher()) continue;
    run_options options = with_time_limit();
    options.stdout_kind = d.kind;
    run_result result = run_anagrams(fixture.folder.path(), fixture.queries, options);
    expect_clean_exit(result, d.name);
    EXPECT_EQ(result.standard_output.size(), expected.size()) << "case " << d.name;
    EXPECT_TRUE(result.standard_output == expected) << "case " << d.name << ": the bytes differ from the file's";
  }
}

// ---------------------------------------------------------------------------------------
// How the output is cut into writes, seen through strace.

struct traced_write {
  std::size_t end;  // offset just past the write's bytes in the whole output
  std::string bytes;
};

int hex_value(char digit) { return digit <= '9' ? digit - '0' : digit - 'a' + 10; }

// The writes to descriptor 1 in an strace log written with -xx (every byte as \xHH).
std::vector<traced_write> writes_to_standard_output(const std::string& log) {
  std::vector<traced_write> writes;
  std::size_t offset = 0;
  const std::string start = "write(1, \"";
  for (std::size_t line = 0; line < log.size();) {
    std::size_t line_end = log.find('\n', line);
    if (line_end == std::string::npos) line_end = log.size();
    if (log.compare(line, start.size(), start) == 0) {
      traced_write w;
      for (std::size_t i = line + start.size(); i + 3 < line_end && log[i] == '\\'; i += 4)
        w.bytes += static_cast<char>(hex_value(log[i + 2]) * 16 + hex_value(log[i + 3]));
      offset += w.bytes.size();
      w.end = offset;
      writes.push_back(w);
    }
    line = line_end + 1;
  }
  return writes;
}

// A word-listing line: two spaces and a word, or four spaces, a label and a word.
bool is_word_line(const std::string& line) {
  auto letters_only = [](const std::string& text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i)
      if (text[i] < 'a' || text[i] > 'z') return false;
    return true;
  };
  for (const char* label : {"    fm:", "    la:", "    0:", "    1:", "    2:"}) {
    std::string prefix = label;
    if (line.compare(0, prefix.size(), prefix) == 0) return letters_only(line, prefix.size());
  }
  return line.compare(0, 2, "  ") == 0 && letters_only(line, 2);
}

// Runs the program under strace with standard output on a pipe, a terminal or, with
// `file` set, a regular file of that name in the folder; returns its writes to standard
// output, which add up to what the destination received.
std::vector<traced_write> traced_run(const large_report& fixture, const std::string& strace, output_kind kind,
                                     const std::string& file, const std::string& case_name) {
  const std::string log = fixture.folder.path_of("strace-log");
  std::vector<std::string> arguments{"-qq", "-e",       "trace=write", "-e", "signal=none",       "-xx",
                                     "-s",  "16777216", "-o",          log,  program_under_test()};
  arguments.insert(arguments.end(), fixture.queries.begin(), fixture.queries.end());
  run_options options = with_time_limit();
  options.stdout_kind = kind;
  if (!file.empty()) options.stdout_path = fixture.folder.path_of(file);
  run_result result = run_program(strace, arguments, fixture.folder.path(), options);
  expect_clean_exit(result, case_name);
  std::vector<traced_write> writes = writes_to_standard_output(fixture.folder.read_file("strace-log"));
  std::string joined;
  for (const traced_write& w : writes) joined += w.bytes;
  const std::string received = file.empty() ? result.standard_output : fixture.folder.read_file(file);
  EXPECT_GT(received.size(), std::size_t{800000}) << "case " << case_name;
  EXPECT_TRUE(joined == received) << "case " << case_name << ": the writes seen do not add up";
  return writes;
}

std::string find_strace() {
  for (const char* path : {"/usr/bin/strace", "/bin/strace"})
    if (access(path, X_OK) == 0) return path;
  return "";
}

// Why the program's writes cannot be traced here, or nothing when they can.
std::optional<std::string> why_strace_cannot_run() {
  if (launcher()) return "strace would trace the emulator, not the program's own writes";
  if (sanitized()) return "LeakSanitizer stops a program that runs under strace";
  if (find_strace().empty()) return "strace is not installed (Debian package strace), so the writes cannot be seen";
  return std::nullopt;
}

TEST(EndToEndOutput, ATerminalGetsEachWordLineInAWriteOfItsOwn) {
  if (std::optional<std::string> why = why_strace_cannot_run()) GTEST_SKIP() << *why;
  const std::string strace = find_strace();
  large_report fixture;
  std::vector<traced_write> writes = traced_run(fixture, strace, output_kind::terminal, "", "terminal");
  ASSERT_FALSE(writes.empty());
  int word_lines = 0;
  std::vector<std::string> held_back;  // word lines that waited for a later line
  for (const traced_write& w : writes) {
    std::vector<std::string> lines = lines_of(w.bytes);
    for (std::size_t k = 0; k < lines.size(); ++k) {
      if (!is_word_line(lines[k])) continue;
      ++word_lines;
      if (k + 1 < lines.size()) held_back.push_back(lines[k]);
    }
  }
  EXPECT_TRUE(held_back.empty()) << held_back.size() << " word lines were not written out at once, the first \""
                                 << held_back.front() << "\"";
  // 1023 words make 1 + 2 * 511 + 3 * 9330 word lines for abcdefghij, and the others add more.
  EXPECT_GT(word_lines, 29000);
  EXPECT_GE(writes.size(), static_cast<std::size_t>(word_lines));
}

// A full non-blocking pipe is waited for, not retried at once. The reader here takes 4 KiB
// every 10 ms, so the report of about 850 KB fills the pipe some 200 times: a program that
// waits finds it full about once each time, one that retries at once thousands of times
// in each pause (as one tried here did, even slowed down by strace).
TEST(EndToEndOutput, AFullNonBlockingPipeIsWaitedForWithoutSpinning) {
  if (std::optional<std::string> why = why_strace_cannot_run()) GTEST_SKIP() << *why;
  large_report fixture;
  std::vector<std::string> arguments{"-qq",
                                     "-e",
                                     "trace=write",
                                     "-e",
                                     "signal=none",
                                     "-s",
                                     "1",
                                     "-o",
                                     fixture.folder.path_of("strace-log"),
                                     program_under_test()};
  arguments.insert(arguments.end(), fixture.queries.begin(), fixture.queries.end());
  run_options options = with_time_limit();
  options.stdout_kind = output_kind::slow_non_blocking_pipe;
  options.slow_read_pause = std::chrono::milliseconds(10);
  run_result result = run_program(find_strace(), arguments, fixture.folder.path(), options);
  expect_clean_exit(result, "non-blocking pipe drained slowly");
  EXPECT_GT(result.standard_output.size(), std::size_t{800000}) << "the report is too small to fill the pipe often";
  const std::string log = fixture.folder.read_file("strace-log");
  std::size_t found_full = 0;
  for (std::size_t at = log.find("EAGAIN"); at != std::string::npos; at = log.find("EAGAIN", at + 1)) ++found_full;
  EXPECT_GT(found_full, 0u) << "the pipe was never found full, so the test shows nothing";
  EXPECT_LT(found_full, 2000u) << "writes found the pipe full " << found_full << " times: retried, not waited";
}

// Where each query's report ends in the whole output: where the next heading line
// starts, and at the very end.
std::vector<std::size_t> report_ends(const std::string& output) {
  std::vector<std::size_t> ends;
  for (std::size_t start = 0; start < output.size(); start = output.find('\n', start) + 1) {
    if (output.compare(start, 7, "word : ") == 0) ends.push_back(start);
    if (output.find('\n', start) == std::string::npos) break;
  }
  if (!ends.empty()) ends.erase(ends.begin());  // the first heading follows the loading lines
  ends.push_back(output.size());
  return ends;
}

TEST(EndToEndOutput, FilesAndPipesGetLargeBlocksAndEachReportWhole) {
  if (std::optional<std::string> why = why_strace_cannot_run()) GTEST_SKIP() << *why;
  const std::string strace = find_strace();
  large_report fixture;
  for (const char* file : {"", "report"}) {
    const std::string name = *file ? "regular file" : "pipe";
    std::vector<traced_write> writes = traced_run(fixture, strace, output_kind::pipe, file, name);
    std::string output;
    for (const traced_write& w : writes) output += w.bytes;
    std::vector<std::size_t> ends = report_ends(output);
    ASSERT_EQ(ends.size(), fixture.queries.size()) << "case " << name;

    auto ends_a_write = [&](std::size_t end) {
      for (const traced_write& w : writes)
        if (w.end == end) return true;
      return false;
    };
    for (std::size_t end : ends)
      EXPECT_TRUE(ends_a_write(end)) << "case " << name << ": no write ends with the report ending at byte " << end;
    std::vector<std::size_t> small_writes;
    for (std::size_t i = 0; i < writes.size(); ++i) {
      bool ends_a_report = std::find(ends.begin(), ends.end(), writes[i].end) != ends.end();
      if (!ends_a_report && writes[i].bytes.size() < 65536) small_writes.push_back(i);
    }
    EXPECT_TRUE(small_writes.empty()) << "case " << name << ": " << small_writes.size() << " of " << writes.size()
                                      << " writes are under 64 KiB and end no report, the first of "
                                      << writes[small_writes.front()].bytes.size() << " bytes";
  }
}

// ---------------------------------------------------------------------------------------
// Exhausted memory

// The report of a query of n distinct letters when every part of it is a word, as far as
// the end of its two-word search: the first part of each division holds the letters of
// its split mask, the second part the others, the greatest letter always among them.
std::string report_before_three_word_search(int n) {
  std::string letters;
  for (int i = 0; i < n; ++i) letters += static_cast<char>('a' + i);
  std::string divisions;
  for (unsigned mask = 1; mask < (1u << (n - 1)); ++mask) {
    std::string first;
    std::string second;
    for (int i = 0; i < n; ++i) (mask >> i & 1 ? first : second) += letters[i];
    divisions += "  " + first + " : " + second + " : 1*1 entries\n    fm:" + first + "\n    la:" + second + "\n";
  }
  return block(letters, "Single word : 1 words\n  " + letters + "\n", divisions, nothing_found);
}

TEST(EndToEndOutput, ExhaustedMemoryInASearchLosesNothingPrintedBeforeIt) {
  if (launcher()) GTEST_SKIP() << "the emulator cannot run under a small address-space limit";
  if (sanitized()) GTEST_SKIP() << "AddressSanitizer reserves far more address space than the limit";
  // With every subset of a..o as a word, the query of those 15 letters has 2,375,101
  // divisions into three parts: tens of MB to find them, while loading the 32,767 words
  // and the searches before it fit in well under 12 MiB. The output goes to a pipe, so
  // it is buffered in blocks, and the last block is still in the buffer when memory runs
  // out.
  temporary_folder folder;
  folder.write_file("words01", list_of_every_part("abcdefghijklmno"));
  run_options options = with_time_limit();
  options.address_space_limit = rlim_t{32} << 20;
  run_result result = run_anagrams(folder.path(), {"ab", "abcdefghijklmno"}, options);

  expect_no_hang(result, "memory");
  EXPECT_FALSE(result.exited && result.exit_status == 0) << "the run ended normally: it fitted in 32 MiB";
  const std::string before =
      count_line("words01", 32767) + total_line(32767) +
      block("ab", "Single word : 1 words\n  ab\n", "  a : b : 1*1 entries\n    fm:a\n    la:b\n", too_short) +
      report_before_three_word_search(15);
  ASSERT_GE(result.standard_output.size(), before.size()) << "the output was cut short:\n" << result.standard_output;
  EXPECT_TRUE(result.standard_output.compare(0, before.size(), before) == 0)
      << "the output before the three-word search differs or is cut short; first bytes:\n"
      << result.standard_output.substr(0, 200);
  EXPECT_EQ(result.standard_output.back(), '\n') << "a line was cut short";
  EXPECT_EQ(result.standard_error.find("anagrams:"), std::string::npos) << result.standard_error;
}

}  // namespace
