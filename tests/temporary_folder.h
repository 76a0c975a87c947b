// Fresh temporary folders for the tests: temporary_folder for the end-to-end tests, which
// run the program in one, and test_folder, which the unit tests that read "the current
// directory" make their current directory while it lives.
//
// Promises: a folder is new and empty, under the system's temporary directory ($TMPDIR,
// or /tmp when that is unset), and goes away with its object together with everything in
// it, whatever the kind or permissions of its entries; symbolic links are removed, never
// followed. Every operation that the file system refuses throws std::runtime_error.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

class temporary_folder {
 public:
  temporary_folder();
  ~temporary_folder();
  temporary_folder(const temporary_folder&) = delete;
  temporary_folder& operator=(const temporary_folder&) = delete;

  const std::string& path() const { return path_; }
  // The full path of `name`, a path relative to the folder.
  std::string path_of(const std::string& name) const;

  void write_file(const std::string& name, std::string_view bytes) const;
  // Adds bytes at the end of the file, creating it if need be, so that a large file can
  // be written a piece at a time.
  void append_file(const std::string& name, std::string_view bytes) const;
  std::string read_file(const std::string& name) const;
  void make_directory(const std::string& name) const;
  void make_symbolic_link(const std::string& name, const std::string& target) const;
  void set_permissions(const std::string& name, std::filesystem::perms permissions) const;
#if !defined(_WIN32)
  void make_fifo(const std::string& name) const;
  // A Unix-domain socket bound to name; nothing listens on it once this returns.
  void make_unix_socket(const std::string& name) const;
#endif

 private:
  std::string path_;
};

// A temporary folder that is the current directory while it lives.
struct test_folder {
  temporary_folder folder;
  std::filesystem::path previous = std::filesystem::current_path();

  test_folder() { std::filesystem::current_path(folder.path()); }
  ~test_folder() { std::filesystem::current_path(previous); }
  test_folder(const test_folder&) = delete;
  test_folder& operator=(const test_folder&) = delete;

  void write(const std::string& name, std::string_view bytes) const { folder.write_file(name, bytes); }
  // The same for a name in the platform's own characters (wide ones on Windows).
  void write_native(const std::filesystem::path& name, std::string_view bytes) const;
};
