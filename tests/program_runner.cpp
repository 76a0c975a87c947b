/*
 * Runs a program as a child process for the end-to-end tests and captures what it writes.
 * run_program builds the command line, optionally wrapped by prlimit for resource limits and by
 * setpriv to run as another user when the tests run as root. It then opens a pipe or
 * pseudo-terminal for standard output and a pipe for standard error, spawns the child, and drains
 * both streams together before waiting for it. An optional deadline applies throughout, and the
 * child is killed when it passes. run_anagrams puts an optional launcher in front of the program
 * under test, and with_line_ends adapts expected text to the line end chosen by the environment.
 */
#include "program_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "temporary_folder.h"

#ifndef ANAGRAMS_BUILT_PROGRAM
#error "ANAGRAMS_BUILT_PROGRAM must name the program under test"
#endif

// Passed to posix_spawn so the child inherits the test process's environment.
extern char** environ;

namespace program_runner {

namespace {

// error defaults to errno as read at the call; callers whose failure code comes back as a return
// value pass it instead.
[[noreturn]] void fail(const std::string& what, int error = errno) {
  throw std::runtime_error(what + ": " + std::strerror(error));
}

// An unset variable and an empty one both give the empty string, so callers treat them alike.
std::string environment_value(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::string absolute(const std::string& path) { return std::filesystem::absolute(path).string(); }

// The executable that `name` stands for: itself when it holds a slash, else the first
// executable of that name in $PATH.
std::string resolve_command(const std::string& name) {
  if (name.find('/') != std::string::npos) return absolute(name);
  std::string search_path = environment_value("PATH");
  // The <= lets the entry after the last colon be tried, and an empty entry means the current
  // folder: PATH "/bin:" tries /bin/name, then ./name.
  for (std::size_t start = 0; start <= search_path.size();) {
    std::size_t end = std::min(search_path.find(':', start), search_path.size());
    std::string folder = search_path.substr(start, end - start);
    std::string candidate = absolute((folder.empty() ? "." : folder) + "/" + name);
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return name;  // left for posix_spawn to report
}

// The ends of what the program's standard output is captured through: [0] is read here,
// [1] becomes the program's descriptor 1. A pseudo-terminal is put in raw mode, so what
// the program writes arrives unchanged.
void open_capture(run_options::output_kind kind, int ends[2]) {
  using output_kind = run_options::output_kind;
  // Every kind but terminal gets a pipe; only the slow kind makes the program's end non-blocking,
  // so its writes fail with EAGAIN while the reader lags.
  if (kind != output_kind::terminal) {
    if (pipe2(ends, O_CLOEXEC) != 0) fail("pipe");
    if (kind == output_kind::slow_non_blocking_pipe && fcntl(ends[1], F_SETFL, O_NONBLOCK) != 0) fail("fcntl");
    return;
  }
  // The master end stays here for reading, and the slave end opened by name becomes the program's
  // terminal; O_NOCTTY keeps either from becoming the test process's controlling terminal.
  ends[0] = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  char name[128];
  termios settings{};
  if (ends[0] < 0 || grantpt(ends[0]) != 0 || unlockpt(ends[0]) != 0 || ptsname_r(ends[0], name, sizeof name) != 0)
    fail("opening a pseudo-terminal");
  ends[1] = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (ends[1] < 0 || tcgetattr(ends[1], &settings) != 0) fail("opening " + std::string(name));
  cfmakeraw(&settings);
  if (tcsetattr(ends[1], TCSANOW, &settings) != 0) fail("setting raw mode");
}

// Setting fd to -1 makes a second call on the same variable do nothing, so run_program can close
// the same ends on several paths.
void close_quietly(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// What the child executes and its argv: the program itself, or prlimit setting the
// limits and then executing the program in its own place.
struct command {
  std::string executable;
  std::vector<std::string> argv;
};

// argv[0] is program_name when given, else the program path. With limits the child becomes
// prlimit, whose own path takes argv[0], so a program_name is refused there.
command command_for(const std::string& program, const std::vector<std::string>& arguments, const run_options& options) {
  command c{program, {options.program_name.value_or(program)}};
  if (options.open_files_limit || options.address_space_limit) {
    if (options.program_name) throw std::runtime_error("program_name cannot go with limits");
    c.executable = resolve_command("prlimit");
    c.argv = {c.executable};
    if (options.open_files_limit) c.argv.push_back("--nofile=" + std::to_string(*options.open_files_limit));
    if (options.address_space_limit) c.argv.push_back("--as=" + std::to_string(*options.address_space_limit));
    c.argv.insert(c.argv.end(), {"--", program});
  }
  // setpriv wraps whatever was built so far: "prlimit --as=N -- program" becomes "setpriv ... --
  // prlimit --as=N -- program". This happens only when the effective user is root.
  if (options.unprivileged && geteuid() == 0) {
    if (options.program_name) throw std::runtime_error("program_name cannot go with another user");
    std::vector<std::string> wrapped = {
        resolve_command("setpriv"), "--reuid=65534", "--regid=65534", "--clear-groups", "--", c.executable};
    wrapped.insert(wrapped.end(), c.argv.begin() + 1, c.argv.end());
    c = {wrapped.front(), wrapped};
  }
  // The queries go last, after any wrapper options and their "--".
  c.argv.insert(c.argv.end(), arguments.begin(), arguments.end());
  return c;
}

// Starts the child: working directory, standard streams, signals, as a plain shell would.
pid_t spawn(command c, const std::string& working_directory, const run_options& options, int out_end, int err_end) {
  // File actions run in the child in the order added, so the folder change comes first and a
  // relative stdout_path opens inside the working directory; standard input is /dev/null, so the
  // program never reads the test's input.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, working_directory.c_str());
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, err_end, STDERR_FILENO);
  // close_stdout wins over stdout_path; only when neither is set does descriptor 1 become the
  // capture's write end.
  if (options.close_stdout) {
    posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
  } else if (options.stdout_path) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.stdout_path->c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  } else {
    posix_spawn_file_actions_adddup2(&actions, out_end, STDOUT_FILENO);
  }
  // SIGPIPE at its default and nothing blocked, whatever the test process started with.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  sigemptyset(&signals);
  // The empty set becomes the child's mask before SIGPIPE is added, so the default-action set
  // holds only SIGPIPE; a write to a closed reader then kills the program even if the test process
  // ignores SIGPIPE.
  posix_spawnattr_setsigmask(&attributes, &signals);
  sigaddset(&signals, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> pointers;
  for (std::string& argument : c.argv) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  pid_t child = -1;
  // posix_spawn returns its error code rather than setting errno, hence the explicit argument to
  // fail below.
  int error = posix_spawn(&child, c.executable.c_str(), &actions, &attributes, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) fail("starting " + c.executable + " in " + working_directory, error);
  return child;
}

using steady = std::chrono::steady_clock;

// Milliseconds left until the deadline, at least 0; -1 (no end) without one.
int milliseconds_left(const std::optional<steady::time_point>& deadline) {
  if (!deadline) return -1;
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - steady::now()).count();
  // The clamp turns an overdue deadline into 0 and caps the wait at 1,000 seconds, so it fits
  // poll's int timeout: 2.5 s left gives 2500, 3 ms overdue gives 0.
  return static_cast<int>(std::clamp<long long>(left, 0, 1000 * 1000));
}

// One stream being read: fd becomes -1 once the stream is finished, and bytes is the result string
// it is appended to.
struct capture {
  int fd;
  std::string* bytes;
  std::size_t limit;  // the reading end is closed after this many bytes
  bool slow;          // read in small pieces with pauses
  std::chrono::microseconds pause;
};

// Reads both streams together, so neither can fill up and stall the program, until both
// end or the deadline passes; false when it passed.
bool drain(capture (&captures)[2], const std::optional<steady::time_point>& deadline) {
  for (;;) {
    pollfd watched[2];
    capture* owners[2];
    nfds_t count = 0;
    for (capture& c : captures) {
      if (c.fd < 0) continue;
      // A stream that reached its limit is closed instead of watched; for a pipe, the program's
      // later writes then get EPIPE or SIGPIPE.
      if (c.bytes->size() >= c.limit) {
        close_quietly(c.fd);
        continue;
      }
      watched[count] = pollfd{c.fd, POLLIN, 0};
      owners[count++] = &c;
    }
    if (count == 0) return true;
    // Checking the deadline before each poll ends the loop even when data keeps arriving.
    if (milliseconds_left(deadline) == 0) return false;
    int ready = poll(watched, count, milliseconds_left(deadline));
    // On EINTR, ready stays negative, so the reading loop is skipped and the next round polls
    // again.
    if (ready < 0 && errno != EINTR) fail("poll");
    for (nfds_t i = 0; ready > 0 && i < count; ++i) {
      if (watched[i].revents == 0) continue;
      capture& c = *owners[i];
      char buffer[65536];
      // Never asks past the limit, so bytes never grows beyond it: a limit of 100,000 with 90,000
      // read asks for at most 10,000.
      std::size_t wanted = std::min(sizeof buffer, c.limit - c.bytes->size());
      if (c.slow) {
        // Pausing before each small read lets a faster writer find its non-blocking pipe full.
        wanted = std::min<std::size_t>(wanted, 4096);
        usleep(static_cast<useconds_t>(c.pause.count()));
      }
      ssize_t got = read(c.fd, buffer, wanted);
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      // Any other error is treated like end of file: the stream ends and the run goes on.
      if (got <= 0) {
        close_quietly(c.fd);  // the end of the stream; a terminal says EIO
      } else {
        c.bytes->append(buffer, static_cast<std::size_t>(got));
      }
    }
  }
}

// Waits for the child, which may run on after closing its streams, until the deadline.
bool wait_until_ended(pid_t child, const std::optional<steady::time_point>& deadline) {
  for (;;) {
    siginfo_t info{};
    // WNOWAIT leaves the ended child waitable, so wait4 below can still reap it and read its
    // status and resource usage. Because info starts zeroed, si_pid matches only once the child
    // has ended.
    if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0 && errno != EINTR)
      fail("waitid");
    if (info.si_pid == child) return true;
    if (milliseconds_left(deadline) == 0) return false;
    usleep(5000);
  }
}

}  // namespace

run_result run_program(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& working_directory, const run_options& options) {
  // The unprivileged user may not reach the program where it was built (a clone in a
  // private folder, say): it runs a copy.
  std::optional<temporary_folder> copy_folder;
  std::string runnable = program;
  if (options.unprivileged && geteuid() == 0) {
    namespace fs = std::filesystem;
    const fs::perms open_to_all = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec;
    // copy_folder keeps the copy until run_program returns, after the child has been reaped.
    copy_folder.emplace();
    runnable = copy_folder->path_of(fs::path(program).filename().string());
    fs::copy_file(program, runnable);
    // Whatever the umask: the other user enters both folders and runs the copy.
    for (const fs::path& path : {fs::path(copy_folder->path()), fs::path(runnable), fs::path(working_directory)})
      fs::permissions(path, open_to_all);
  }
  command to_run = command_for(runnable, arguments, options);
  // When output is closed or goes to a file, out_ends stay -1, and the later close_quietly calls
  // skip them.
  const bool capture_stdout = !options.close_stdout && !options.stdout_path;
  int out_ends[2] = {-1, -1};
  int err_ends[2] = {-1, -1};
  if (capture_stdout) open_capture(options.stdout_kind, out_ends);
  if (pipe2(err_ends, O_CLOEXEC) != 0) fail("pipe");
  pid_t child = -1;
  try {
    child = spawn(std::move(to_run), working_directory, options, out_ends[1], err_ends[1]);
  } catch (...) {
    for (int* fd : {&out_ends[0], &out_ends[1], &err_ends[0], &err_ends[1]}) close_quietly(*fd);
    throw;
  }
  // The parent's write ends must close now: while the test holds a writer, the pipes never report
  // end of file and drain would run to the deadline. O_CLOEXEC already keeps them out of the
  // child, which holds only its dup2 copies.
  close_quietly(out_ends[1]);
  close_quietly(err_ends[1]);

  run_result result;
  std::optional<steady::time_point> deadline;
  if (options.time_limit) deadline = steady::now() + *options.time_limit;
  capture captures[2] = {
      {out_ends[0], &result.standard_output, options.stdout_read_limit.value_or(std::string::npos),
       options.stdout_kind == run_options::output_kind::slow_non_blocking_pipe, options.slow_read_pause},
      {err_ends[0], &result.standard_error, std::string::npos, false, {}},
  };
  // If drain runs out of time, wait_until_ended is skipped. Either way the child is killed and
  // timed_out is set, and wait4 below still reaps it.
  if (!drain(captures, deadline) || !wait_until_ended(child, deadline)) {
    kill(child, SIGKILL);
    result.timed_out = true;
  }
  for (capture& c : captures) close_quietly(c.fd);

  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0)
    if (errno != EINTR) fail("wait4");
  // wait4 blocks until the child is reaped, retrying on EINTR. On Linux, ru_maxrss is in
  // kilobytes.
  result.peak_resident_kib = usage.ru_maxrss;
  if (WIFEXITED(status)) {
    result.exited = true;
    result.exit_status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.killed_by_signal = true;
    result.signal_number = WTERMSIG(status);
  }
  return result;
}

// A non-empty ANAGRAMS_PROGRAM overrides the built path. The path is made absolute against the
// test's folder because the child starts in another working directory.
std::string program_under_test() {
  std::string chosen = environment_value("ANAGRAMS_PROGRAM");
  return absolute(chosen.empty() ? ANAGRAMS_BUILT_PROGRAM : chosen);
}

// A launcher named without a slash is looked up in PATH; nullopt means the program runs directly.
std::optional<std::string> launcher() {
  std::string chosen = environment_value("ANAGRAMS_LAUNCHER");
  if (chosen.empty()) return std::nullopt;
  return resolve_command(chosen);
}

run_result run_anagrams(const std::string& working_directory, const std::vector<std::string>& arguments,
                        const run_options& options) {
  std::optional<std::string> prefix = launcher();
  if (!prefix) return run_program(program_under_test(), arguments, working_directory, options);
  std::vector<std::string> launched{program_under_test()};
  launched.insert(launched.end(), arguments.begin(), arguments.end());
  run_options launcher_options = options;
  // The program path becomes the launcher's first argument, and program_name is dropped so argv[0]
  // is the launcher's own path.
  launcher_options.program_name.reset();
  return run_program(*prefix, launched, working_directory, launcher_options);
}

const std::string& line_end() {
  // The variable is read once, on the first call: "crlf" selects "\r\n", and any other value or
  // none selects "\n".
  static const std::string chosen = environment_value("ANAGRAMS_LINE_END") == "crlf" ? "\r\n" : "\n";
  return chosen;
}

std::string with_line_ends(const std::string& text) {
  if (line_end() == "\n") return text;
  std::string converted;
  // With crlf, "a\nb\n" becomes "a\r\nb\r\n"; a "\r" already present is kept, so "\r\n" would
  // become "\r\r\n".
  for (char byte : text) {
    if (byte == '\n') {
      converted += line_end();
    } else {
      converted += byte;
    }
  }
  return converted;
}

}  // namespace program_runner
