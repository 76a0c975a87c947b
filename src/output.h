// The program's one output channel: standard output, with one buffer, so every line
// appears in the order the program issues it.
//
// Two kinds of writes go to it: lines put together from pieces (print_line: strings and
// numbers in the order they are printed; a file name or a query word is only ever
// inserted, never read as a format), and word-listing lines (a prefix, a word and a line
// feed).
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

#include <charconv>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

// Prints one line: its pieces in order, then a line feed. A piece is a string (a string
// literal, const char*, std::string or std::string_view), inserted byte for byte and
// never read as a format, or an int, written in decimal. A piece of any other type does
// not compile.
// REQUIRES: a char array piece is a string literal (all of it but its terminating zero
// is printed); a const char* piece is not null.
template <typename... Pieces>
void print_line(const Pieces&... pieces);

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

// ---------------------------------------------------------------------------------------
// How print_line puts a line together: every piece's size is known before the first byte
// is copied, so room is made once per line, and a literal's size is a constant.
namespace output_internals {

// Room for `extra` more bytes at the end of the buffer, where the next line goes.
char* room_for(std::size_t extra);

// The line put at room_for's pointer ends just before `end`: it is issued.
void line_ends_at(char* end);

// What print_line takes. Anything else would be converted silently (a size_t to an int)
// or printed as something it is not (a pointer as its address).
template <typename Piece>
constexpr bool is_piece =
    std::is_same_v<Piece, int> || std::is_same_v<Piece, std::string> || std::is_same_v<Piece, std::string_view> ||
    std::is_same_v<std::decay_t<Piece>, char*> || std::is_same_v<std::decay_t<Piece>, const char*>;

// A piece as it is copied: a literal as the array it is, any other string measured once
// as a string_view, an int as it is.
template <typename Piece>
decltype(auto) measured(const Piece& piece) {
  if constexpr (std::is_same_v<Piece, int> || std::is_array_v<Piece>) {
    return piece;
  } else {
    return std::string_view(piece);
  }
}

template <typename Measured>
constexpr std::size_t most_bytes(const Measured& piece) {
  if constexpr (std::is_same_v<Measured, int>) {
    return 11;  // "-2147483648"
  } else if constexpr (std::is_array_v<Measured>) {
    return std::extent_v<Measured> - 1;
  } else {
    return piece.size();
  }
}

// Lines are made of short strings: words, signatures, prefixes. A short copy is done as
// two copies of a fixed size that overlap in the middle (each a single load and store,
// never outside the count bytes); only a long one calls the library. Plain memcpy in its
// place made bench/run's all-subsets case (9.5 million lines) 11% to 14% slower.
template <std::size_t block>
void copy_ends(char* to, const char* from, std::size_t count) {  // block <= count <= 2 * block
  std::memcpy(to, from, block);
  std::memcpy(to + count - block, from + count - block, block);
}
inline void copy_bytes(char* to, const char* from, std::size_t count) {
  if (count > 32) return static_cast<void>(std::memcpy(to, from, count));
  if (count > 16) return copy_ends<16>(to, from, count);
  if (count >= 8) return copy_ends<8>(to, from, count);
  if (count >= 4) return copy_ends<4>(to, from, count);
  if (count >= 2) return copy_ends<2>(to, from, count);
  if (count == 1) *to = *from;
}

template <typename Measured>
char* put(char* out, const Measured& piece) {
  if constexpr (std::is_same_v<Measured, int>) {
    return std::to_chars(out, out + most_bytes(piece), piece).ptr;
  } else {
    copy_bytes(out, std::data(piece), most_bytes(piece));
    return out + most_bytes(piece);
  }
}

template <typename... Measured>
void write_line(const Measured&... pieces) {
  char* out = room_for((most_bytes(pieces) + ... + 1));
  ((out = put(out, pieces)), ...);
  *out = '\n';
  line_ends_at(out + 1);
}

}  // namespace output_internals

template <typename... Pieces>
void print_line(const Pieces&... pieces) {
  static_assert((output_internals::is_piece<Pieces> && ...),
                "print_line takes strings (a literal, const char*, std::string, std::string_view) and ints; "
                "convert any other value to one of those first");
  if constexpr ((output_internals::is_piece<Pieces> && ...))
    output_internals::write_line(output_internals::measured(pieces)...);
}
