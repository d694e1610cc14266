// e2e_helper.cc - fork, limits and exec of a program with its streams on pipes.
#include "e2e_helper.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <gtest/gtest.h>

#ifndef FUSEMILL_BINARY
#error "FUSEMILL_BINARY must name the fusemill binary under test"
#endif
#ifndef FUSEMILL_CHECK_BINARY
#error "FUSEMILL_CHECK_BINARY must name the fusemill-check binary under test"
#endif
#ifndef FUSEMILL_DERIVE_BINARY
#error "FUSEMILL_DERIVE_BINARY must name the fusemill-derive binary under test"
#endif

namespace {

// A pipe whose two ends lie above the standard descriptors. When the test
// runs with a standard stream closed, pipe() hands out that number, and the
// child's dup2 onto 0, 1 or 2 would then close or clobber the end it needs.
bool make_pipe(int ends[2]) {
  if (pipe(ends) != 0) return false;
  for (int k = 0; k < 2; ++k) {
    if (ends[k] > 2) continue;
    int raised = fcntl(ends[k], F_DUPFD, 3);
    if (raised < 0) return false;
    close(ends[k]);
    ends[k] = raised;
  }
  return true;
}

// A pseudo-terminal whose two ends lie above the standard descriptors, the
// other end's output processing off (no CR added before a line feed);
// false with the reason in `why`.
bool open_terminal(int& master, int& other, std::string& why) {
  master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0) {
    why = std::string("posix_openpt: ") + std::strerror(errno);
    return false;
  }
  const char* name = nullptr;
  if (grantpt(master) != 0 || unlockpt(master) != 0 || !(name = ptsname(master))) {
    why = std::string("grantpt, unlockpt or ptsname: ") + std::strerror(errno);
    close(master);
    return false;
  }
  other = open(name, O_RDWR | O_NOCTTY);
  struct termios modes;
  if (other < 0 || tcgetattr(other, &modes) != 0) {
    why = std::string("the terminal's other end: ") + std::strerror(errno);
    if (other >= 0) close(other);
    close(master);
    return false;
  }
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  tcsetattr(other, TCSANOW, &modes);
  for (int* end : {&master, &other}) {
    if (*end > 2) continue;
    int raised = fcntl(*end, F_DUPFD, 3);
    close(*end);
    *end = raised;
  }
  if (master < 0 || other < 0) {
    why = std::string("fcntl: ") + std::strerror(errno);
    return false;
  }
  return true;
}

// Reads whatever is ready on fd into sink; closes it and sets it to -1 at
// the end of the stream.
void drain(int& fd, std::string& sink) {
  char chunk[65536];
  ssize_t got = ::read(fd, chunk, sizeof chunk);
  if (got > 0) {
    sink.append(chunk, static_cast<size_t>(got));
  } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
    close(fd);
    fd = -1;
  }
}

// Sets the soft limit of a resource in the child; 0 leaves it alone. Only
// async-signal-safe calls: it runs between fork and exec.
void limit(int resource, std::uint64_t bytes) {
  if (bytes == 0) return;
  struct rlimit value;
  if (getrlimit(resource, &value) != 0) return;
  value.rlim_cur = static_cast<rlim_t>(bytes);
  if (value.rlim_max != RLIM_INFINITY && value.rlim_max < value.rlim_cur) {
    value.rlim_max = value.rlim_cur;  // raising the hard limit needs root
    if (setrlimit(resource, &value) == 0) return;
    getrlimit(resource, &value);
    value.rlim_cur = value.rlim_max;
  }
  setrlimit(resource, &value);
}

}  // namespace

bool E2eSandbox::make_socket(const std::string& name) const {
  std::string where = file(name);
  struct sockaddr_un address;
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (where.size() >= sizeof address.sun_path) {
    ADD_FAILURE() << "socket name too long: " << where;
    return false;
  }
  std::memcpy(address.sun_path, where.c_str(), where.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) {
    ADD_FAILURE() << "socket: " << std::strerror(errno);
    return false;
  }
  bool bound = bind(fd, reinterpret_cast<struct sockaddr*>(&address), sizeof address) == 0;
  if (!bound) ADD_FAILURE() << "bind " << where << ": " << std::strerror(errno);
  close(fd);  // the entry stays in the directory after the socket is closed
  return bound;
}

std::string e2e_binary() {
  const char* given = std::getenv("FUSEMILL_E2E_BINARY");
  return given && *given ? given : FUSEMILL_BINARY;
}

std::string e2e_check_binary() {
  const char* given = std::getenv("FUSEMILL_E2E_CHECK_BINARY");
  return given && *given ? given : FUSEMILL_CHECK_BINARY;
}

std::string e2e_as_on_a_terminal(const std::string& console) {
  std::string out, line;
  std::size_t column = 0;
  for (char c : console) {
    if (c == '\r') {
      column = 0;
    } else if (c == '\n') {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      out += line + "\n";
      line.clear();
      column = 0;
    } else {
      if (column < line.size()) {
        line[column] = c;
      } else {
        line += c;
      }
      ++column;
    }
  }
  return out + line;
}

std::string e2e_derive_binary() {
  const char* given = std::getenv("FUSEMILL_E2E_DERIVE_BINARY");
  return given && *given ? given : FUSEMILL_DERIVE_BINARY;
}

namespace {

bool is_windows_program(const std::string& program) {
  return program.size() > 4 && program.compare(program.size() - 4, 4, ".exe") == 0;
}

// The Windows console writes every line feed as CR LF; a CR of the
// program's own stays, since it reaches the console as CR CR LF.
std::string console_text(const std::string& bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text += bytes[i];
  }
  return text;
}

}  // namespace

std::string e2e_terminal_missing() {
  int master = -1, other = -1;
  std::string why;
  if (!open_terminal(master, other, why)) return why;
  close(master);
  close(other);
  return "";
}

bool e2e_target_windows() { return is_windows_program(e2e_binary()); }

bool e2e_skip_row(const std::string& why, const char* posix_only_reason) {
  if (!posix_only_reason || !e2e_target_windows()) return false;
  std::printf("row skipped: %s: holds on POSIX only: %s\n", why.c_str(), posix_only_reason);
  return true;
}

E2eResult E2eSandbox::run(const std::vector<std::string>& args,
                          const E2eRunOptions& options) const {
  return run_program(e2e_binary(), args, options);
}

namespace {

// The programs this suite was built with, for this machine.
bool is_native_program_under_test(const std::string& name) {
  return name == FUSEMILL_BINARY || name == FUSEMILL_CHECK_BINARY || name == FUSEMILL_DERIVE_BINARY;
}

}  // namespace

E2eResult E2eSandbox::run_program(const std::string& program, const std::vector<std::string>& args,
                                  const E2eRunOptions& options) const {
  // Against a Windows build, a run of the native programs, itself or
  // through a shell or a tool that starts it, would pass whatever the .exe
  // does: it is refused, and nothing runs.
  if (e2e_target_windows()) {
    bool direct = is_native_program_under_test(program);
    for (const std::string& arg : args) direct = direct || is_native_program_under_test(arg);
    if (direct) {
      ADD_FAILURE() << "refused: a run of a native program under test (" << program
                    << ") against a Windows build; run e2e_binary(), e2e_check_binary() "
                       "or e2e_derive_binary()";
      return E2eResult();
    }
  }
  if (!is_windows_program(program)) return run_native(program, args, options);
  const char* given = std::getenv("FUSEMILL_E2E_WINE");
  const std::string wrapper = given && *given ? given : FUSEMILL_SOURCE_DIR "/tools/wine_run.sh";
  std::vector<std::string> wrapped{program};
  wrapped.insert(wrapped.end(), args.begin(), args.end());
  E2eResult result = run_native(wrapper, wrapped, options);
  if (options.raw_console) return result;
  result.out = console_text(result.out);
  result.err = console_text(result.err);
  return result;
}

E2eResult E2eSandbox::run_native(const std::string& program, const std::vector<std::string>& args,
                                 const E2eRunOptions& options) const {
  E2eResult result;
  // The child may exit without reading its input; a write to that pipe must
  // then fail with EPIPE here instead of killing the test process.
  signal(SIGPIPE, SIG_IGN);

  const std::string fifo = options.fifo_name.empty() ? "" : file(options.fifo_name);
  if (!fifo.empty() && mkfifo(fifo.c_str(), 0600) != 0) {
    ADD_FAILURE() << "mkfifo: " << std::strerror(errno);
    return result;
  }
  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (!make_pipe(in_pipe) || !make_pipe(out_pipe) || !make_pipe(err_pipe)) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return result;
  }
  // Standard error on a terminal instead: the master end is read as the
  // pipe's would be, the child writes to the other end.
  if (options.stderr_terminal) {
    std::string why;
    int master = -1, other = -1;
    if (!open_terminal(master, other, why)) {
      ADD_FAILURE() << "pseudo-terminal: " << why;
      return result;
    }
    close(err_pipe[0]);
    close(err_pipe[1]);
    err_pipe[0] = master;
    err_pipe[1] = other;
  }

  // The argument vector is built before the fork: the child only calls
  // async-signal-safe functions.
  std::string binary = program;
  std::vector<char*> argv;
  argv.push_back(binary.data());
  std::vector<std::string> copies(args);
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const char* where = path().c_str();

  pid_t pid = fork();
  if (pid < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    return result;
  }
  if (pid == 0) {
    dup2(in_pipe[0], 0);
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
      close(fd);
    signal(SIGPIPE, SIG_DFL);  // an ignored disposition would survive exec
    umask(static_cast<mode_t>(options.umask_bits));
    if (chdir(where) != 0) _exit(126);
    signal(SIGXFSZ, SIG_DFL);  // what a write past the size limit does is the binary's own
    limit(RLIMIT_FSIZE, options.file_size);
    limit(RLIMIT_STACK, options.stack);
    limit(RLIMIT_AS, options.address_space);
    execvp(binary.c_str(), argv.data());
    static const char kExecFailed[] = "e2e helper: exec failed\n";
    ssize_t ignored = ::write(2, kExecFailed, sizeof kExecFailed - 1);
    (void)ignored;
    _exit(127);
  }

  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  int in_fd = in_pipe[1];
  int out_fd = out_pipe[0];
  int err_fd = err_pipe[0];
  size_t fed = 0;
  // The FIFO is fed once it has a reader; till then it is asked again
  // every few milliseconds.
  bool fifo_waits = !fifo.empty();
  if (options.stdin_bytes.empty() || fifo_waits) {
    close(in_fd);
    in_fd = -1;
  } else {
    fcntl(in_fd, F_SETFL, fcntl(in_fd, F_GETFL) | O_NONBLOCK);
  }

  // One loop serves all three pipes, so a child that fills stdout while we
  // still feed its stdin can't deadlock the run.
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(options.timeout_seconds);
  while (out_fd >= 0 || err_fd >= 0 || in_fd >= 0) {
    if (fifo_waits) {
      in_fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (in_fd >= 0) {
        fifo_waits = false;
        if (options.stdin_bytes.empty()) {
          close(in_fd);
          in_fd = -1;
        }
      }
    }
    int wait_ms = -1;
    if (options.timeout_seconds > 0) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) {
        result.timed_out = true;
        kill(pid, SIGKILL);
        break;
      }
      wait_ms = static_cast<int>(left.count());
    }
    if (fifo_waits && (wait_ms < 0 || wait_ms > 10)) wait_ms = 10;
    struct pollfd fds[3];
    nfds_t count = 0;
    if (out_fd >= 0) fds[count++] = {out_fd, POLLIN, 0};
    if (err_fd >= 0) fds[count++] = {err_fd, POLLIN, 0};
    if (in_fd >= 0) fds[count++] = {in_fd, POLLOUT, 0};
    if (poll(fds, count, wait_ms) < 0) {
      if (errno == EINTR) continue;
      ADD_FAILURE() << "poll: " << std::strerror(errno);
      break;
    }
    for (nfds_t i = 0; i < count; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == out_fd) {
        drain(out_fd, result.out);
      } else if (fds[i].fd == err_fd) {
        drain(err_fd, result.err);
      } else if (fds[i].fd == in_fd) {
        ssize_t put = ::write(in_fd, options.stdin_bytes.data() + fed,
                              options.stdin_bytes.size() - fed);
        if (put > 0) fed += static_cast<size_t>(put);
        if ((put < 0 && errno != EAGAIN && errno != EINTR) || fed == options.stdin_bytes.size()) {
          close(in_fd);
          in_fd = -1;
        }
      }
    }
  }
  for (int fd : {in_fd, out_fd, err_fd})
    if (fd >= 0) close(fd);

  int status = 0;
  struct rusage usage;
  std::memset(&usage, 0, sizeof usage);
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      ADD_FAILURE() << "wait4: " << std::strerror(errno);
      return result;
    }
  }
  result.peak_bytes = static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;  // KiB on Linux
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.term_signal = WTERMSIG(status);
  return result;
}

bool e2e_overrides_file_modes() {
  E2eSandbox probe;
  if (!probe.write("locked", "x") || !probe.set_mode("locked", 0)) return false;
  std::ifstream in(probe.file("locked"), std::ios::binary);
  return static_cast<bool>(in);
}

std::string e2e_find_program(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

bool e2e_running_as_root() { return geteuid() == 0; }

E2eRunOptions e2e_bounded_memory() {
  E2eRunOptions options;
#ifndef FUSEMILL_UNDER_ASAN
  options.address_space = std::uint64_t{2} << 30;
#endif
  return options;
}

void expect_cost_in_proportion(const E2eResult& run, std::uint64_t input_size, unsigned times) {
#ifdef FUSEMILL_UNDER_ASAN
  static_cast<void>(times);  // its shadow memory is counted too
#else
  EXPECT_GT(run.peak_bytes, 0u) << "no peak memory told";
  EXPECT_LE(run.peak_bytes, times * input_size + (std::uint64_t{8} << 20))
      << "for an input of " << input_size << " bytes";
#endif
  EXPECT_LE(run.out.size() + run.err.size(), input_size / 256)
      << "for an input of " << input_size << " bytes";
}

long e2e_arg_max() { return sysconf(_SC_ARG_MAX); }
