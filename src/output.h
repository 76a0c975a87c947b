// The program's one output channel: standard output, with one buffer, so every line
// appears in the order the program issues it.
//
// Two kinds of writes go to it: formatted lines (a printf format fixed in the code whose
// %s and %d take the values; a file name or a query word only ever fills a %s), and
// word-listing lines (a prefix, a word and a line feed).
//
// When standard output is a terminal (on Windows, a console), each word-listing line is
// written out at once, with every line issued before it, so a person sees a long report
// as it is found. To a file, a pipe or a socket only the bytes and their order matter:
// output then goes out in blocks of 64 KiB or more, and at the end of each query word's
// report, so a reader of a pipe gets each report whole as soon as it is complete. The
// bytes are the same either way.
//
// Nothing issued is lost however the run ends, short of being killed: at the normal end
// (finish_output), when memory runs out (the buffer is written out before the runtime
// ends the process abnormally), and when standard output cannot take more for a while
// (a non-blocking pipe on POSIX: the program waits until it can). A write that fails for
// real (a full disk, a closed standard output) ends the process: one line on standard
// error, "anagrams: write error: " and the system's reason, and exit status 1, with
// nothing further written. A run whose output was lost is never reported as a success.
#pragma once

#include <string>
#include <string_view>

#if defined(__GNUC__)
#define ANAGRAMS_PRINTF_FORMAT(a, b) __attribute__((format(printf, a, b)))
#else
#define ANAGRAMS_PRINTF_FORMAT(a, b)
#endif

// Prints one formatted line (the format carries its own line feed). The conversions are
// %s, %d and %%; any other, or a '%' that ends the format, is a fault of the program's,
// which stops it with a message on standard error.
// REQUIRES: format is a string literal: each format is cut up once and then known by its
// address.
void print_formatted(const char* format, ...) ANAGRAMS_PRINTF_FORMAT(1, 2);

// Writes prefix, word and a line feed; on a terminal, writes it out at once.
void print_word_line(std::string_view prefix, std::string_view word);

// Writes out everything still buffered: the end of one query word's report.
void end_report();

// Writes out everything still buffered and returns the exit status for a run that
// reached its end: 0, since any write failure has already ended the process. Nothing
// is written out after main returns, so main ends with this.
int finish_output();

// Sends every later write into *sink instead of standard output (nullptr restores
// standard output). Lets the tests compare what the searches print byte for byte.
void capture_output(std::string* sink);
