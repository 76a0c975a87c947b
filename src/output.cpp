#include "output.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <io.h>
#include <windows.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace {

// The one buffer of standard output, written straight to the standard output descriptor:
// the library's stream layer cost more than the lines themselves. Each line is copied
// into room made for it at once, so the buffer is a plain block of bytes.
struct output_buffer {
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
  std::size_t capacity = 0;
  // How much of it holds whole lines: a line cut short by exhausted memory was never
  // issued, so it is never written out.
  std::size_t issued = 0;
};
output_buffer buffered;
std::string* capture_sink = nullptr;
constexpr std::size_t buffer_limit = std::size_t{1} << 16;

[[noreturn]] void fail_write(int error) {
  std::fprintf(stderr, "anagrams: write error: %s\n", std::strerror(error));
  std::_Exit(1);
}

bool standard_output_is_terminal() {
#if defined(_WIN32)
  // _isatty also holds for NUL, printers and serial ports; only a console has a person
  // watching it.
  static const bool terminal = [] {
    DWORD mode = 0;
    return _isatty(1) != 0 && GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(1)), &mode) != 0;
  }();
#else
  static const bool terminal = isatty(1) != 0;
#endif
  return terminal;
}

// A write to descriptor 1; on Windows the descriptor is in text mode, so each line feed
// reaches the console, file or pipe as CR LF.
long write_standard_output(const char* data, std::size_t size) {
#if defined(_WIN32)
  return _write(1, data, static_cast<unsigned int>(size > (1u << 30) ? (1u << 30) : size));
#else
  return static_cast<long>(write(1, data, size));
#endif
}

// Standard output can be a non-blocking pipe (that flag belongs to the open pipe, so
// whoever shares it can set it): a full pipe is a reason to wait, not a failure. (The
// Windows runtime reports a full pipe in no-wait mode otherwise, if at all; such pipes
// are rare there.)
void wait_until_writable() {
#if defined(_WIN32)
  Sleep(1);
#else
  pollfd output{1, POLLOUT, 0};
  while (poll(&output, 1, -1) < 0 && errno == EINTR) {
  }
#endif
}

void write_out(const char* data, std::size_t left) {
  while (left > 0) {
    errno = 0;
    long written = write_standard_output(data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      wait_until_writable();
      continue;
    }
    if (written <= 0) fail_write(errno ? errno : EIO);
    data += written;
    left -= static_cast<std::size_t>(written);
  }
}

void flush_output() {
  write_out(buffered.data.get(), buffered.issued);
  buffered.size = buffered.issued = 0;
}

void grow_buffer(std::size_t extra) {
  std::size_t capacity = buffered.capacity == 0 ? 2 * buffer_limit : 2 * buffered.capacity;
  while (capacity - buffered.size < extra) capacity *= 2;
  std::unique_ptr<char[]> grown(new char[capacity]);
  if (buffered.size > 0) std::memcpy(grown.get(), buffered.data.get(), buffered.size);
  buffered.data = std::move(grown);
  buffered.capacity = capacity;
}

// Room for `extra` more bytes at the end of the buffer. The buffer is written out at
// 64 KiB and starts at twice that, so it grows only for a line longer than 64 KiB.
inline char* make_room(std::size_t extra) {
  if (buffered.capacity - buffered.size < extra) grow_buffer(extra);
  return buffered.data.get() + buffered.size;
}

// Called once a whole line is in the buffer.
void line_issued(bool write_out_now) {
  buffered.issued = buffered.size;
  if (capture_sink) {
    capture_sink->append(buffered.data.get(), buffered.size);
    buffered.size = buffered.issued = 0;
  } else if (write_out_now || buffered.size >= buffer_limit) {
    flush_output();
  }
}

// Exhausted memory ends the run through std::terminate, as any failure that escapes
// does. Whatever was issued before it is written out first, so no more is lost than
// with a write per line; then the runtime's own handler ends the process abnormally.
std::terminate_handler runtime_terminate = nullptr;

[[noreturn]] void write_out_then_terminate() {
  if (!capture_sink) flush_output();
  runtime_terminate();
  std::abort();
}

const bool terminate_handler_installed = [] {
  runtime_terminate = std::set_terminate(write_out_then_terminate);
  if (runtime_terminate == nullptr) runtime_terminate = std::abort;
  return true;
}();

// The most conversions one format may hold; the program's formats have at most six.
constexpr std::size_t max_conversions = 8;

// Lines are made of a few short strings. A short copy is done as two copies of a fixed
// size that overlap in the middle (each a single load and store), never reading or
// writing outside the count bytes; only a long one calls the library.
inline void copy_bytes(char* to, const char* from, std::size_t count) {
  if (count >= 8) {
    if (count > 32) {
      std::memcpy(to, from, count);
    } else if (count > 16) {
      std::memcpy(to, from, 16);
      std::memcpy(to + count - 16, from + count - 16, 16);
    } else {
      std::memcpy(to, from, 8);
      std::memcpy(to + count - 8, from + count - 8, 8);
    }
  } else if (count >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + count - 4, from + count - 4, 4);
  } else if (count >= 2) {
    std::memcpy(to, from, 2);
    std::memcpy(to + count - 2, from + count - 2, 2);
  } else if (count == 1) {
    *to = *from;
  }
}

// Writes value in decimal at out (at most 11 bytes); returns the end.
char* write_decimal(char* out, int value) {
  if (value >= 0 && value < 10) {  // the usual count of words
    *out = static_cast<char>('0' + value);
    return out + 1;
  }
  char digits[12];
  char* first = digits + sizeof digits;
  long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
  do *--first = static_cast<char>('0' + magnitude % 10);
  while ((magnitude /= 10) != 0);
  if (value < 0) *--first = '-';
  std::size_t count = static_cast<std::size_t>(digits + sizeof digits - first);
  copy_bytes(out, first, count);
  return out + count;
}

// A format the program does not know how to print is a fault in the program itself.
[[noreturn]] void fail_format(const char* format) {
  std::fprintf(stderr, "anagrams: unsupported conversion in the format \"%s\"\n", format);
  std::abort();
}

// A format cut into its literal runs and its conversions: literal[0], conversion[0],
// literal[1], ..., literal[conversions]. The program prints a handful of formats millions
// of times, so each is cut up once.
struct parsed_format {
  const char* format = nullptr;
  std::size_t conversions = 0;
  std::size_t literal_size = 0;      // all literal runs together
  char conversion[max_conversions];  // 's', 'd' or '%'
  const char* literal[max_conversions + 1];
  std::size_t literal_length[max_conversions + 1];
};

// Any other conversion, or a format ending in '%', is a fault in the program: it stops
// at once rather than print something else or read past the format.
void parse_format(const char* format, parsed_format& parsed) {
  parsed.format = format;
  parsed.conversions = 0;
  parsed.literal_size = 0;
  const char* run = format;
  const char* p = format;
  for (; *p != '\0'; ++p) {
    if (*p != '%') continue;
    char c = p[1];
    if ((c != 's' && c != 'd' && c != '%') || parsed.conversions == max_conversions) fail_format(format);
    parsed.literal[parsed.conversions] = run;
    parsed.literal_length[parsed.conversions] = static_cast<std::size_t>(p - run);
    parsed.literal_size += static_cast<std::size_t>(p - run);
    parsed.conversion[parsed.conversions++] = c;
    run = ++p + 1;
  }
  parsed.literal[parsed.conversions] = run;
  parsed.literal_length[parsed.conversions] = static_cast<std::size_t>(p - run);
  parsed.literal_size += static_cast<std::size_t>(p - run);
}

const parsed_format& parsed_format_of(const char* format) {
  // Formats are literals of the program's, so a format is known by its address.
  static parsed_format cache[8];
  static std::size_t next_slot = 0;
  for (const parsed_format& parsed : cache)
    if (parsed.format == format) return parsed;
  parsed_format& slot = cache[next_slot];
  next_slot = (next_slot + 1) % 8;
  parse_format(format, slot);
  return slot;
}

// A value for one conversion: bytes to insert, or a number (bytes == nullptr), with the
// most bytes it can take.
struct format_value {
  const char* bytes;
  std::size_t size;
  int number;
};

// Puts the line together at the end of the buffer. Room is made once for the whole
// line, at most size bytes, so the copies need no checks.
void write_formatted(const parsed_format& parsed, const format_value* values, std::size_t size) {
  char* out = make_room(size);
  for (std::size_t i = 0; i < parsed.conversions; ++i) {
    copy_bytes(out, parsed.literal[i], parsed.literal_length[i]);
    out += parsed.literal_length[i];
    if (values[i].bytes != nullptr) {
      copy_bytes(out, values[i].bytes, values[i].size);
      out += values[i].size;
    } else {
      out = write_decimal(out, values[i].number);
    }
  }
  copy_bytes(out, parsed.literal[parsed.conversions], parsed.literal_length[parsed.conversions]);
  out += parsed.literal_length[parsed.conversions];
  buffered.size = static_cast<std::size_t>(out - buffered.data.get());
}

}  // namespace

void print_formatted(const char* format, ...) {
  // Only the conversions the program's formats use: %s inserts a string's bytes, %d a
  // signed decimal integer, %% a percent sign. A value is only ever inserted, never read
  // as a format; any other conversion stops the program (parse_format).
  const parsed_format& parsed = parsed_format_of(format);
  format_value values[max_conversions];
  std::size_t size = parsed.literal_size;
  va_list arguments;
  va_start(arguments, format);
  for (std::size_t i = 0; i < parsed.conversions; ++i) {
    format_value& v = values[i];
    if (parsed.conversion[i] == 's') {
      v.bytes = va_arg(arguments, const char*);
      v.size = std::strlen(v.bytes);
    } else if (parsed.conversion[i] == 'd') {
      v.bytes = nullptr;
      v.number = va_arg(arguments, int);
      v.size = 11;
    } else {
      v.bytes = "%";
      v.size = 1;
    }
    size += v.size;
  }
  va_end(arguments);
  write_formatted(parsed, values, size);
  line_issued(false);
}

void print_word_line(std::string_view prefix, std::string_view word) {
  char* line = make_room(prefix.size() + word.size() + 1);
  copy_bytes(line, prefix.data(), prefix.size());
  copy_bytes(line + prefix.size(), word.data(), word.size());
  line[prefix.size() + word.size()] = '\n';
  buffered.size += prefix.size() + word.size() + 1;
  line_issued(standard_output_is_terminal());
}

void end_report() {
  if (!capture_sink) flush_output();
}

int finish_output() {
  end_report();
  return 0;
}

void capture_output(std::string* sink) {
  // What was printed before goes where it was meant to go, not into the new sink.
  if (!capture_sink) flush_output();
  capture_sink = sink;
}
