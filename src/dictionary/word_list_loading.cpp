#include "dictionary/word_list_loading.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "dictionary/letters.h"
#include "dictionary/signature_dictionary.h"
#include "dictionary/word_list_file.h"
#include "output.h"

namespace {

// Takes the bytes of one line up to (not including) its line feed, if it has one.
void take_line_bytes(word_list_reader& reader, std::string_view bytes, bool line_ends) {
  if (!bytes.empty()) reader.line_started = true;
  bool has_carriage_return = false;
  for (auto c = bytes.begin(); c != bytes.end() && !reader.line_rejected; ++c) {
    if (is_letter(*c)) continue;
    if (*c == '\r')
      has_carriage_return = true;
    else
      reader.line_rejected = true;
  }
  if (reader.line_rejected) {
    // A rejected line may have grown large before its first bad byte: give that back.
    if (reader.line.capacity() > (std::size_t{1} << 16)) std::string().swap(reader.line);
  } else if (line_ends && reader.line.empty() && !has_carriage_return) {
    reader.words.push_back(bytes);
  } else {
    for (char c : bytes)
      if (c != '\r') reader.line.push_back(c);
    if (line_ends) reader.words.emplace_back(reader.pieced.emplace_back(reader.line));
  }
  if (line_ends) {
    reader.line.clear();
    reader.line_started = reader.line_rejected = false;
  }
}

}  // namespace

std::vector<directory_entry> list_word_list_files() {
  std::vector<directory_entry> lists;
  list_directory_entries([&lists](const directory_entry& entry) {
    if (entry.ends_in_two_digits) lists.push_back(entry);
  });
  return lists;
}

void read_word_list_bytes(word_list_reader& reader, std::string_view bytes) {
  if (reader.data_ended) return;
  const std::size_t end_of_data = bytes.find('\x1A');
  reader.data_ended = end_of_data != std::string_view::npos;
  bytes = bytes.substr(0, end_of_data);
  const char* const end = bytes.data() + bytes.size();
  for (const char* p = bytes.data(); p != end;) {
    auto* line_feed = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    const char* line_end = line_feed ? line_feed : end;
    take_line_bytes(reader, {p, static_cast<std::size_t>(line_end - p)}, line_feed != nullptr);
    p = line_feed ? line_feed + 1 : end;
  }
}

void finish_word_list(word_list_reader& reader) {
  if (reader.line_started) take_line_bytes(reader, {}, true);
}

int load_word_list(const native_name& file_name) {
  std::size_t file_size = 0;
  const int file = open_word_list_file(file_name, file_size);
  if (file == no_word_list_file) return 0;
  constexpr std::size_t buffer_size = std::size_t{1} << 17;
  static const std::unique_ptr<char[]> buffer(new char[buffer_size]);
  // The words of one read go to the dictionary together, so that it fetches their slots
  // ahead, and as views into the buffer where they can be: copying every word makes
  // loading (bench/run's ab) 12% slower on american-english-insane, 10% on the 10M list.
  word_list_reader reader;
  std::size_t new_words = 0;
  for (long got = 1, reads = 0; got > 0; ++reads) {
    // The data ends at the file's end, at a 0x1A byte or at a read error.
    got = reader.data_ended ? 0 : read_word_list_file(file, buffer.get(), buffer_size);
    if (got > 0) read_word_list_bytes(reader, {buffer.get(), static_cast<std::size_t>(got)});
    if (got <= 0) finish_word_list(reader);
    new_words += add_words(reader.words.data(), reader.words.size());
    reader.words.clear();
    reader.pieced.clear();
    // A word a line is expected in the rest as in the first read: long junk lines ask little.
    if (reads == 0 && got > 0 && file_size > std::size_t(got))
      expect_words(std::size_t(std::count(buffer.get(), buffer.get() + got, '\n')) * (file_size - got) / got);
  }
  close_word_list_file(file);
  return static_cast<int>(new_words);
}

void load_word_lists() {
  int total_word_count = 0;
  for (const directory_entry& list : list_word_list_files()) {
    const int new_words = load_word_list(list.native);
    total_word_count += new_words;
    print_line(list.name, " : ", new_words, " words");
  }
  finish_adding_words();
  print_line("--total : ", total_word_count, " words");
}
