#include "output.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#if defined(_WIN32)
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace {

// The one buffer of standard output. The program's output goes out through its own
// buffer straight to the standard output descriptor: the library's stream layer cost
// more than the lines themselves.
std::string buffered;
// How much of the buffer holds whole lines: a line cut short by exhausted memory was never
// issued, so it is never written out.
std::size_t issued_size = 0;
std::string* capture_sink = nullptr;
constexpr std::size_t buffer_limit = std::size_t{1} << 16;

[[noreturn]] void fail_write(int error) {
  std::fprintf(stderr, "anagrams: write error: %s\n", std::strerror(error));
  std::_Exit(1);
}

bool standard_output_is_terminal() {
#if defined(_WIN32)
  static const bool terminal = _isatty(1) != 0;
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
// whoever shares it can set it): a full pipe is a reason to wait, not a failure.
void wait_until_writable() {
#if defined(_WIN32)
  Sleep(1);
#else
  pollfd output{1, POLLOUT, 0};
  while (poll(&output, 1, -1) < 0 && errno == EINTR) {
  }
#endif
}

void flush_output() {
  const char* data = buffered.data();
  std::size_t left = buffered.size();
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
  buffered.clear();
  issued_size = 0;
}

// Called once a whole line is in the buffer.
void line_issued(bool write_out_now) {
  if (capture_sink) return;
  issued_size = buffered.size();
  if (write_out_now || buffered.size() >= buffer_limit) flush_output();
}

// Exhausted memory ends the run through std::terminate, as any failure that escapes
// does. Whatever was issued before it is written out first, so no more is lost than
// with a write per line; then the runtime's own handler ends the process abnormally.
std::terminate_handler runtime_terminate = nullptr;

[[noreturn]] void write_out_then_terminate() {
  buffered.resize(issued_size);
  flush_output();
  runtime_terminate();
  std::abort();
}

const bool terminate_handler_installed = [] {
  runtime_terminate = std::set_terminate(write_out_then_terminate);
  if (runtime_terminate == nullptr) runtime_terminate = std::abort;
  return true;
}();

std::string& sink() { return capture_sink ? *capture_sink : buffered; }

void append_decimal(std::string& line, int value) {
  char digits[12];
  char* first = digits + sizeof digits;
  long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
  do *--first = static_cast<char>('0' + magnitude % 10);
  while ((magnitude /= 10) != 0);
  if (value < 0) *--first = '-';
  line.append(first, static_cast<std::size_t>(digits + sizeof digits - first));
}

}  // namespace

void print_formatted(const char* format, ...) {
  // Only the three conversions the program's formats use: %s inserts a string's bytes, %d
  // a signed decimal integer, %% a percent sign. A value is only ever inserted, never read
  // as a format. Any other conversion, or a format ending in '%', is a fault in the
  // program: it stops at once rather than print something else or read past the format.
  std::string& line = sink();
  va_list arguments;
  va_start(arguments, format);
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') {
      line.push_back(*p);
    } else if (*++p == 's') {
      line.append(va_arg(arguments, const char*));
    } else if (*p == 'd') {
      append_decimal(line, va_arg(arguments, int));
    } else if (*p == '%') {
      line.push_back('%');
    } else {
      std::fputs("anagrams: unsupported conversion in the format \"", stderr);
      std::fputs(format, stderr);
      std::fputs("\"\n", stderr);
      std::abort();
    }
  }
  va_end(arguments);
  line_issued(false);
}

void print_word_line(std::string_view prefix, std::string_view word) {
  std::string& line = sink();
  line.append(prefix).append(word).push_back('\n');
  line_issued(standard_output_is_terminal());
}

void end_report() {
  if (!capture_sink) flush_output();
}

int finish_output() {
  if (!capture_sink) flush_output();
  return 0;
}

void capture_output(std::string* sink) { capture_sink = sink; }
