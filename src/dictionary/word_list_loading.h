// Finding the word lists of the current directory and loading their words into the
// signature dictionary, printing a count line per list and the total line.
//
// A word list is any entry whose name ends in two digits (see directory_entry). Its lines
// are separated by line feeds. A line is a word when, with every carriage return in it
// removed, each remaining byte is one of a..z, so an empty line is the empty word; any
// other line is skipped whole, never repaired. The first 0x1A byte ends a file's data. A
// last line without a line feed counts; a line feed at the very end makes no extra empty
// line. These rules are applied to raw bytes, so every platform accepts the same words
// from the same file.
//
// Promises: files are read one at a time in listing order and streamed; besides the
// dictionary, only one read's words and the current line are kept, a line only while it
// can still be a word. A list that cannot be read shows 0 words and loading goes on.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/directory_listing.h"

// The current directory's word lists, in the listing's order.
std::vector<directory_entry> list_word_list_files();

// The state of reading one word list.
struct word_list_reader {
  std::string line;            // the current line so far, carriage returns removed
  bool line_started = false;   // a byte of the current line has been read
  bool line_rejected = false;  // it holds a byte outside a..z: its bytes are not kept
  bool data_ended = false;     // a 0x1A byte was met: nothing after it counts
  // The words of the lines completed since the caller last took them, in order: views
  // into the bytes fed, or into `pieced` for a line that crossed two feeds or held a
  // carriage return. A deque, so that a string added never moves those before it (a
  // short string holds its bytes in itself).
  std::vector<std::string_view> words;
  std::deque<std::string> pieced;
};

// Feeds the next bytes of a word list. The caller takes reader.words (and clears words
// and pieced) before the bytes it fed go away.
void read_word_list_bytes(word_list_reader& reader, std::string_view bytes);

// Ends the data: reader.words gets the last line's word if it had no line feed.
void finish_word_list(word_list_reader& reader);

// Adds the words of the list of this native name (a listed entry's); returns how many
// were new to the dictionary.
int load_word_list(const native_name& file_name);

// Loads every word list of the current directory, printing "NAME : N words" for each in
// listing order, then "--total : N words".
void load_word_lists();
