// What the end-to-end tests write and check alike: the lines of the program's output,
// and what every run that ends well must show.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "program_runner.h"
#include "worked_examples.h"

// The runner's names, for the end-to-end test files that include this.
using program_runner::launcher;
using program_runner::line_end;
using program_runner::program_under_test;
using program_runner::run_anagrams;
using program_runner::run_options;
using program_runner::run_program;
using program_runner::run_result;
using program_runner::with_line_ends;

// The output for one query word: its heading, then the single-word, two-word and
// three-word searches, each after its separator.
std::string block(const std::string& query, const std::string& single, const std::string& two,
                  const std::string& three);

std::string count_line(const std::string& name, int count);
std::string total_line(int total);

// The count lines at the start of a run's output, each ending in "\n" whatever the
// program's line end, up to the total line; *end (when given) is where they end.
std::vector<std::string> leading_count_lines(const std::string& output, std::size_t* end = nullptr);

// The names of those count lines, in the order printed.
std::vector<std::string> listed_names(const std::string& output);

// Set by the CI for a build with AddressSanitizer, which needs an address space far
// beyond any limit the memory tests set.
bool sanitized();

// Far beyond what any run of the tests needs (each takes a few seconds at most); only a
// program that blocks or reads for ever reaches it.
constexpr std::chrono::seconds hang_limit{30};

// The options with the time limit set to hang_limit.
run_options with_time_limit(run_options options = {});

// Fails unless the run ended by itself, before the time limit.
void expect_no_hang(const run_result& result, const std::string& case_name);

// The run ended by itself (before any time limit) with status 0 and, unless an emulator
// ran it (which may talk on standard error), nothing on standard error.
void expect_clean_exit(const run_result& result, const std::string& case_name);

// Checks the whole of a run's standard output: first the count lines expected_counts
// (each ending in "\n") in whatever order the program printed them, since the listing
// order is the platform's, then exactly expected_rest, which starts with the total line.
void expect_loading_output(const std::string& output, std::vector<std::string> expected_counts,
                           const std::string& expected_rest, const std::string& case_name);
