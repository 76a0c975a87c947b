/*
 * Opens a word list only after checking, by name and again through the open handle, that it is a
 * regular file, then reads it with interrupted reads retried; small per-platform helpers hide the
 * Windows and POSIX calls. Callers open, read until 0 or -1, then close.
 */
#include "dictionary/word_list_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// The few calls that differ by platform. Windows reads raw bytes (_O_BINARY), as POSIX
// always does.
#if defined(_WIN32)
using file_status = struct _stat64;
bool status_of(const native_name& name, file_status& status) { return _wstat64(name.c_str(), &status) == 0; }
bool status_of(int file, file_status& status) { return _fstat64(file, &status) == 0; }
bool is_regular(const file_status& status) { return (status.st_mode & _S_IFMT) == _S_IFREG; }
int open_for_reading(const native_name& name) { return _wopen(name.c_str(), _O_RDONLY | _O_BINARY); }
// The size is cast to unsigned for _read; the header's limit of 2^30 bytes keeps it in range.
long read_file(int file, char* buffer, std::size_t size) { return _read(file, buffer, static_cast<unsigned>(size)); }
void close_file(int file) { _close(file); }
#else
using file_status = struct stat;
bool status_of(const native_name& name, file_status& status) { return stat(name.c_str(), &status) == 0; }
bool status_of(int file, file_status& status) { return fstat(file, &status) == 0; }
bool is_regular(const file_status& status) { return S_ISREG(status.st_mode); }
int open_for_reading(const native_name& name) {
  // O_NONBLOCK lets opening a FIFO return at once instead of waiting for a writer; O_CLOEXEC keeps
  // the handle out of child processes.
  return open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}
long read_file(int file, char* buffer, std::size_t size) { return static_cast<long>(read(file, buffer, size)); }
void close_file(int file) { close(file); }
#endif

}  // namespace

int open_word_list_file(const native_name& name, std::size_t& size) {
  // Looking before opening keeps the program from opening a device at all; opening
  // without blocking and looking again covers an entry replaced in between.
  file_status status;
  if (!status_of(name, status) || !is_regular(status)) return no_word_list_file;
  const int file = open_for_reading(name);
  if (file < 0) return no_word_list_file;
  if (!status_of(file, status) || !is_regular(status)) {
    close_file(file);
    return no_word_list_file;
  }
  // The size comes from the opened handle's status, so it is that of the file actually read.
  size = static_cast<std::size_t>(status.st_size);
  return file;
}

long read_word_list_file(int file, char* buffer, std::size_t size) {
  long got;
  // A read interrupted by a signal (-1 with EINTR) is tried again; any other error returns -1.
  do got = read_file(file, buffer, size);
  while (got < 0 && errno == EINTR);
  return got;
}

void close_word_list_file(int file) { close_file(file); }
