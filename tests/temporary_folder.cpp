/*
 * Makes a new directory with a random 64-bit number in its name under the system's temporary
 * directory, trying new names while a name is taken. The helpers then write, append and read files
 * there, and make directories, links, permissions, FIFOs and Unix sockets. Each one turns a file
 * system error into std::runtime_error. The destructor first gives the owner every permission
 * throughout the tree and then removes it all, printing to stderr instead of throwing.
 */
#include "temporary_folder.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

#if !defined(_WIN32)
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#endif

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& what, std::error_code error) {
  throw std::runtime_error(what + ": " + error.message());
}

// Closing before the check makes a failed final flush count as a failure. A file that fails to
// open leaves the stream failed, so that throws here too.
void put_bytes(const fs::path& path, std::ios::openmode mode, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | mode);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("writing " + path.u8string());
}

// Makes every directory below dir, dir included, readable, writable and searchable, so
// that all it holds can be removed. Links are not followed.
void make_removable(const fs::path& dir) {
  // Errors are ignored here; anything that then cannot be removed is reported when the removal
  // itself fails.
  std::error_code ignored;
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
  // symlink_status is used so that a link to a directory is removed as a link, and its target is
  // never changed.
  for (fs::directory_iterator entry(dir, ignored), end; entry != end; entry.increment(ignored))
    if (entry->symlink_status(ignored).type() == fs::file_type::directory) make_removable(entry->path());
}

}  // namespace

temporary_folder::temporary_folder() {
  std::random_device entropy;
  std::mt19937_64 pick(entropy());
  fs::path base = fs::temp_directory_path();
  for (;;) {
    fs::path candidate = base / ("anagrams-test-" + std::to_string(pick()));
    std::error_code error;
    // create_directory returns false with no error when the name already exists, so the loop picks
    // another number; any real error throws.
    if (fs::create_directory(candidate, error)) {
      // Made absolute so the path stays right after test_folder changes the current directory.
      path_ = fs::absolute(candidate).string();
      return;
    }
    if (error) fail("creating " + candidate.string(), error);
  }
}

temporary_folder::~temporary_folder() {
  // A directory without write or search permission would stop remove_all from removing its
  // entries.
  make_removable(path_);
  std::error_code error;
  fs::remove_all(path_, error);
  // A destructor must not throw, so failure is only printed.
  if (error) std::fprintf(stderr, "could not remove all of %s: %s\n", path_.c_str(), error.message().c_str());
}

std::string temporary_folder::path_of(const std::string& name) const { return (fs::path(path_) / name).string(); }

void temporary_folder::write_file(const std::string& name, std::string_view bytes) const {
  put_bytes(path_of(name), std::ios::trunc, bytes);
}

void temporary_folder::append_file(const std::string& name, std::string_view bytes) const {
  put_bytes(path_of(name), std::ios::app, bytes);
}

std::string temporary_folder::read_file(const std::string& name) const {
  std::ifstream in(path_of(name), std::ios::binary);
  if (!in) throw std::runtime_error("opening " + path_of(name));
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void temporary_folder::make_directory(const std::string& name) const {
  std::error_code error;
  if (!fs::create_directory(path_of(name), error))
    fail("creating the directory " + path_of(name), error ? error : std::make_error_code(std::errc::file_exists));
}

void temporary_folder::make_symbolic_link(const std::string& name, const std::string& target) const {
  std::error_code error;
  // The target is stored as given and not resolved, so it may be relative or point to nothing.
  fs::create_symlink(target, path_of(name), error);
  if (error) fail("linking " + path_of(name), error);
}

void temporary_folder::set_permissions(const std::string& name, fs::perms permissions) const {
  std::error_code error;
  fs::permissions(path_of(name), permissions, error);
  if (error) fail("setting the permissions of " + path_of(name), error);
}

#if !defined(_WIN32)

void temporary_folder::make_fifo(const std::string& name) const {
  if (mkfifo(path_of(name).c_str(), 0644) != 0) fail("mkfifo " + path_of(name), {errno, std::generic_category()});
}

void temporary_folder::make_unix_socket(const std::string& name) const {
  std::string path = path_of(name);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path must also hold the terminating null; the zero-initialized address supplies it after
  // the copy.
  if (path.size() >= sizeof address.sun_path)
    fail("socket path " + path, std::make_error_code(std::errc::filename_too_long));
  std::copy(path.begin(), path.end(), address.sun_path);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) fail("socket", {errno, std::generic_category()});
  int bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  // errno is read right after bind, before close can change it; the socket file stays behind after
  // the descriptor is closed.
  std::error_code error(errno, std::generic_category());
  close(fd);
  if (bound != 0) fail("bind " + path, error);
}

#endif

void test_folder::write_native(const std::filesystem::path& name, std::string_view bytes) const {
  // The name stays a filesystem path the whole way, so it keeps the platform's own characters
  // instead of passing through std::string.
  put_bytes(std::filesystem::path(folder.path()) / name, std::ios::trunc, bytes);
}
