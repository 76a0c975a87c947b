#include "output.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>

#if defined(_WIN32)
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
  std::size_t size = 0;  // counts whole lines only: one cut short by exhausted memory is never written out
  std::size_t capacity = 0;
};
output_buffer buffered;
std::string* capture_sink = nullptr;
constexpr std::size_t buffer_limit = std::size_t{1} << 16;

// The calls that differ by platform. Writes go to descriptor 1; on Windows it is in text
// mode, so each line feed reaches the console, file or pipe as CR LF.
#if defined(_WIN32)
// _isatty also holds for NUL, printers and serial ports; only a console has a person
// watching it.
bool standard_output_is_terminal() {
  DWORD mode = 0;
  return _isatty(1) != 0 && GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(1)), &mode) != 0;
}
long write_some(const char* data, std::size_t size) {
  return _write(1, data, static_cast<unsigned int>(size > (1u << 30) ? (1u << 30) : size));
}
// The Windows runtime reports a full pipe in no-wait mode otherwise, if at all; such
// pipes are rare there.
void wait_until_writable() { Sleep(1); }
#else
bool standard_output_is_terminal() { return isatty(1) != 0; }
long write_some(const char* data, std::size_t size) { return static_cast<long>(write(1, data, size)); }
void wait_until_writable() {
  pollfd output{1, POLLOUT, 0};
  while (poll(&output, 1, -1) < 0 && errno == EINTR) {
  }
}
#endif

// Standard output can be a non-blocking pipe (that flag belongs to the open pipe, so
// whoever shares it can set it): a full pipe is a reason to wait, not a failure.
void write_out(const char* data, std::size_t left) {
  while (left > 0) {
    errno = 0;
    long written = write_some(data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      wait_until_writable();
      continue;
    }
    if (written <= 0) {
      std::fprintf(stderr, "anagrams: write error: %s\n", std::strerror(errno ? errno : EIO));
      std::_Exit(1);
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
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
std::terminate_handler runtime_terminate = std::set_terminate([] {
  end_report();
  if (runtime_terminate) runtime_terminate();
  std::abort();
});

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
    end_report();
  }
}

void print_word_line(std::string_view prefix, std::string_view word) {
  static const bool terminal = standard_output_is_terminal();
  output_internals::write_line(prefix, word);
  if (terminal) end_report();
}

void end_report() {
  if (capture_sink) return;
  write_out(buffered.data.get(), buffered.size);
  buffered.size = 0;
}

int finish_output() {
  end_report();
  return 0;
}

// What was printed before goes where it was meant to go, not into the new sink.
void capture_output(std::string* sink) {
  end_report();
  capture_sink = sink;
}
