// binary_run_helper.cc - fork, limits, exec and capture of the fusemill binary.
#include "hardening/binary_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

namespace {

// Sets the soft limit and leaves the hard one alone unless the request exceeds it. A 64 MiB stack
// under a hard limit of 8 MiB first tries to raise both; where that is refused, the soft limit
// ends at 8 MiB.
void limit(int resource, std::uint64_t bytes) {
  if (bytes == 0) return;
  struct rlimit value;
  if (getrlimit(resource, &value) != 0) return;
  value.rlim_cur = static_cast<rlim_t>(bytes);
  if (value.rlim_max != RLIM_INFINITY && value.rlim_max < value.rlim_cur) {
    value.rlim_max = value.rlim_cur;  // raising the hard limit needs root
    if (setrlimit(resource, &value) == 0) return;
    // The refused call left the raised figure in value, so the real hard limit is read back before
    // the soft one is set to it.
    getrlimit(resource, &value);
    value.rlim_cur = value.rlim_max;
  }
  setrlimit(resource, &value);
}

// Reads what is ready on the pipe; false at its end.
bool drain(int fd, std::string& into) {
  char chunk[65536];
  ssize_t got = read(fd, chunk, sizeof chunk);
  if (got > 0) {
    into.append(chunk, static_cast<std::size_t>(got));
    return true;
  }
  // An interrupted read counts as still open, so the caller polls again; a read of 0 or any other
  // error ends the pipe.
  return got < 0 && errno == EINTR;
}

}  // namespace

BinaryRun run_binary(const std::string& dir, const std::vector<std::string>& args,
                     const RunLimits& limits) {
  BinaryRun run;
  std::vector<char*> argv;
  std::string program = FUSEMILL_BINARY;
  argv.push_back(program.data());
  // execv takes pointers to writable characters, so argv points into these copies, which must not
  // change or go away before the exec.
  std::vector<std::string> copies(args);
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int out_pipe[2], err_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) {
    run.err = "<pipe failed>";
    return run;
  }
  pid_t child = fork();
  if (child == 0) {
    int null_in = open("/dev/null", O_RDONLY);
    dup2(null_in, 0);
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    close(out_pipe[0]);
    close(err_pipe[0]);
    if (chdir(dir.c_str()) != 0) _exit(126);
    // An ignored signal stays ignored across execv, so setting it here reaches the binary.
    if (limits.file_size) signal(SIGXFSZ, SIG_IGN);  // a write past it fails with EFBIG
    limit(RLIMIT_FSIZE, limits.file_size);
    limit(RLIMIT_STACK, limits.stack);
    limit(RLIMIT_AS, limits.address_space);
    execv(argv[0], argv.data());
    // Reached only when execv fails; _exit keeps the child from flushing stdio buffers copied from
    // the parent.
    _exit(127);
  }
  // While the parent held these write ends, the pipes would never report their end and the loop
  // would run to the deadline.
  close(out_pipe[1]);
  close(err_pipe[1]);
  if (child < 0) {
    close(out_pipe[0]);
    close(err_pipe[0]);
    run.err = "<fork failed>";
    return run;
  }

  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(limits.timeout_seconds);
  struct pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  int open_pipes = 2;
  while (open_pipes > 0) {
    // Worked out anew on each pass, so steady output can't push the deadline back.
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    deadline - std::chrono::steady_clock::now())
                                    .count());
    if (left <= 0) {
      run.timed_out = true;
      kill(child, SIGKILL);
      break;
    }
    if (poll(fds, 2, left) < 0 && errno != EINTR) break;
    // Both pipes are emptied in turn, since a child blocked on a full one would never finish the
    // other.
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      if (!drain(fds[i].fd, i == 0 ? run.out : run.err)) {
        close(fds[i].fd);
        // poll skips a negative descriptor, so the other pipe can still be waited for.
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  for (const struct pollfd& fd : fds) {
    if (fd.fd >= 0) close(fd.fd);
  }
  int status = 0;
  // Reaps the child after a kill too; a timed-out run then normally shows SIGKILL in signal and
  // keeps exit_code -1.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

std::string banner() {
  return "\nfusemill v1.0 - Fusemill PROM generator\n"
         "Computes PROM logic images from RPN strings and writes them as Intel HEX\n\n";
}

std::string usage() {
  return "usage   : fusemill <RPN strings> <options> #<comment>\n"
         "options :\n"
         "  -i<file>     output in Intel Hex format to file\n"
         "  -x<file>     extend command line with file\n"
         "\n";
}

std::string listing(std::uint32_t image_size, const std::vector<std::string>& strings) {
  char line[32];
  std::snprintf(line, sizeof line, "Maximum address = %04x\n", image_size - 1);
  std::string text = line;
  text += "RPN strings : \n    ";
  for (const std::string& string : strings) text += string + "\n    ";
  text += "\n";
  // An image of 2 bytes gives the line for 0000 alone; one of 512 gives 0000 and 0100.
  for (std::uint32_t address = 0; address < image_size; address += 256) {
    std::snprintf(line, sizeof line, "\raddress = %04x", address);
    text += line;
  }
  return text;
}

std::string failed_listing(std::uint32_t image_size, const std::vector<std::string>& strings) {
  const std::string text = listing(image_size, strings);
  // Cuts after the 15 characters that start at the first carriage return, so no string may hold
  // one itself.
  return text.substr(0, text.find('\r') + std::string("\raddress = 0000").size());
}

std::string intel_hex(const std::vector<std::uint8_t>& image) {
  // Every record has this length, so an image above 16 bytes must be a multiple of 16. An empty
  // image yields just the end record.
  const std::size_t length = image.size() < 16 ? image.size() : 16;
  std::string text;
  char pair[3];
  for (std::size_t start = 0; start < image.size(); start += length) {
    std::vector<unsigned> bytes = {static_cast<unsigned>(length),
                                   static_cast<unsigned>(start >> 8) & 0xFFu,
                                   static_cast<unsigned>(start) & 0xFFu, 0};
    for (std::size_t i = 0; i < length; ++i) bytes.push_back(image[start + i]);
    unsigned sum = 0;
    text += ":";
    for (unsigned byte : bytes) {
      sum += byte;
      std::snprintf(pair, sizeof pair, "%02X", byte);
      text += pair;
    }
    // The checksum brings the record's byte sum to 0 modulo 256: image 00 01 sums to 02 + 01 = 03,
    // giving FD and the record :020000000001FD. The outer mask turns 0x100 into 00 when the low
    // byte of the sum is 0.
    std::snprintf(pair, sizeof pair, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
    text += pair;
    text += "\r\n";
  }
  return text + ":00000001FF\r\n";
}
