#include "output.h"

#include <cerrno>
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
  // How much of it holds whole lines. A line is counted in once it is whole, so one cut
  // short by exhausted memory is never written out.
  std::size_t size = 0;
  std::size_t capacity = 0;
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
  write_out(buffered.data.get(), buffered.size);
  buffered.size = 0;
}

void grow_buffer(std::size_t extra) {
  std::size_t capacity = buffered.capacity == 0 ? 2 * buffer_limit : 2 * buffered.capacity;
  while (capacity - buffered.size < extra) capacity *= 2;
  std::unique_ptr<char[]> grown(new char[capacity]);
  if (buffered.size > 0) std::memcpy(grown.get(), buffered.data.get(), buffered.size);
  buffered.data = std::move(grown);
  buffered.capacity = capacity;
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

}  // namespace

// The buffer is written out at 64 KiB and starts at twice that, so it grows only for a
// line longer than 64 KiB.
char* output_internals::room_for(std::size_t extra) {
  if (buffered.capacity - buffered.size < extra) grow_buffer(extra);
  return buffered.data.get() + buffered.size;
}

// A whole line is issued: the capture takes it at once; otherwise it waits in the buffer
// until that holds 64 KiB.
void output_internals::line_ends_at(char* end) {
  buffered.size = static_cast<std::size_t>(end - buffered.data.get());
  if (capture_sink) {
    capture_sink->append(buffered.data.get(), buffered.size);
    buffered.size = 0;
  } else if (buffered.size >= buffer_limit) {
    flush_output();
  }
}

void print_word_line(std::string_view prefix, std::string_view word) {
  output_internals::write_line(prefix, word);
  if (standard_output_is_terminal()) end_report();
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
