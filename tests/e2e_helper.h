// e2e_helper.h - runs the real fusemill binary (or another program) in a
// fresh directory and captures everything it does: streams, exit and files.
// POSIX only: fork, exec, resource limits and the user's rights.
#ifndef FUSEMILL_TESTS_E2E_HELPER_H
#define FUSEMILL_TESTS_E2E_HELPER_H

#include <cstdint>
#include <string>
#include <vector>

#include "test_support.h"

/// Defined in builds under AddressSanitizer, whose shadow memory fits no
/// address-space limit.
#if defined(__SANITIZE_ADDRESS__)
#define FUSEMILL_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FUSEMILL_UNDER_ASAN 1
#endif
#endif

/// How to start the binary beyond its arguments. A limit of 0 leaves the
/// one this process has; one above the hard limit raises that too where
/// allowed (root), else is cut to it.
struct E2eRunOptions {
  std::string stdin_bytes;  ///< fed to standard input, which is then closed
  std::string fifo_name;    ///< when given: a FIFO of that name is made in the directory and
                            ///< takes `stdin_bytes` instead, once, from the moment the program
                            ///< opens it to read; standard input is then empty
  unsigned umask_bits = 022;  ///< the child's umask, so file modes are predictable
  std::uint64_t address_space = 0;  ///< RLIMIT_AS, bytes
  std::uint64_t file_size = 0;      ///< RLIMIT_FSIZE, bytes; the child starts with
                                    ///< SIGXFSZ at its default, which ends a process
                                    ///< that writes past it unless it ignores it
  std::uint64_t stack = 0;          ///< RLIMIT_STACK, bytes: also bounds argv at exec
  int timeout_seconds = 300;  ///< hang guard: the child is killed with SIGKILL after it;
                              ///< 0 waits for ever
  bool raw_console = false;   ///< keeps a Windows build's console bytes as written, CR LF
  bool stderr_terminal = false;  ///< standard error on a pseudo-terminal, its output processing
                                 ///< off so that its bytes reach E2eResult::err as written
};

/// Options for a run whose memory is to be held to a bound: an address
/// space of 2 GiB, so that a run that grows without bound ends there
/// instead of taking the machine (none under AddressSanitizer).
E2eRunOptions e2e_bounded_memory();

/// Expects the run to have cost at most `times` the input's size in peak
/// memory beyond the 8 MiB any run of the programs costs (not checked under
/// AddressSanitizer, whose shadow memory counts too), and to have printed
/// at most a 256th of the input's size.
void expect_cost_in_proportion(const E2eResult& run, std::uint64_t input_size, unsigned times);

/// Why no pseudo-terminal can be had here, or "" when one can.
std::string e2e_terminal_missing();

/// A TempDir in which the binary runs: its working directory is the
/// directory, so relative names in arguments and the files a test writes or
/// reads all meet there.
class E2eSandbox : public TempDir {
 public:
  E2eSandbox() : TempDir("fusemill-e2e-") {}

  /// Leaves a UNIX-domain socket entry of that name: it exists, is no
  /// directory, and open() refuses it even for root. False on failure.
  bool make_socket(const std::string& name) const;

  /// Runs the fusemill binary (`e2e_binary()`) with exactly these arguments
  /// (after its own name), without a shell, in this directory, and waits for
  /// it to end or for the hang guard. A run that can't start adds a test failure; exec
  /// failing in the child gives exit code 127 and a note on stderr.
  E2eResult run(const std::vector<std::string>& args,
                const E2eRunOptions& options = E2eRunOptions()) const;
  /// The same for another program, looked up in PATH when it has no "/". A
  /// name that ends in ".exe" runs under Wine as `e2e_binary()` says.
  /// Against a Windows build (`e2e_target_windows()`), a run that names one
  /// of the native programs this suite was built with, as the program or
  /// as an argument, adds a test failure and runs nothing (exit code -1).
  E2eResult run_program(const std::string& program, const std::vector<std::string>& args,
                        const E2eRunOptions& options = E2eRunOptions()) const;

 private:
  E2eResult run_native(const std::string& program, const std::vector<std::string>& args,
                       const E2eRunOptions& options) const;
};

/// The fusemill binary under test: the one this suite was built with, or
/// the one that the environment variable FUSEMILL_E2E_BINARY names. A name
/// that ends in ".exe" is a Windows build, run through the wrapper that
/// FUSEMILL_E2E_WINE names (tools/wine_run.sh when unset); its console text
/// mode's CR LF is turned back into LF in `E2eResult`, so the same expected
/// bytes hold for both builds.
std::string e2e_binary();

/// The fusemill-check binary under test: the one this suite was built
/// with, or the one that FUSEMILL_E2E_CHECK_BINARY names.
std::string e2e_check_binary();

/// The fusemill-derive binary under test: the one this suite was built
/// with, or the one that FUSEMILL_E2E_DERIVE_BINARY names.
std::string e2e_derive_binary();

/// The console output as a terminal shows it: a carriage return starts its
/// line again, over what was there, and blanks that end a line can't be seen
/// (a sample in a README or a manual page shows none).
std::string e2e_as_on_a_terminal(const std::string& console);

/// True when the binary under test is a Windows build.
bool e2e_target_windows();

/// Opens a test whose subject the Windows build doesn't have: run against
/// it, the test is skipped with the reason.
#define E2E_POSIX_ONLY(reason) \
  if (e2e_target_windows()) GTEST_SKIP() << "holds on POSIX only: " << reason

/// Opens a test of what only the Windows build does.
#define E2E_WINDOWS_ONLY(reason) \
  if (!e2e_target_windows()) GTEST_SKIP() << "holds on Windows only: " << reason

/// For a row of a table test: a non-null reason marks a row whose subject
/// the Windows build doesn't have. When the binary under test is one, the
/// row is noted on standard output as skipped, with the reason, and the
/// result is true: the caller goes on to its next row.
bool e2e_skip_row(const std::string& why, const char* posix_only_reason);

/// True when this process can read a file whose mode grants nobody anything
/// (root, or any holder of the override capability).
bool e2e_overrides_file_modes();

/// True when the tests run as root (user id 0).
bool e2e_running_as_root();

/// The full name of an executable found in PATH, or "" when there is none.
std::string e2e_find_program(const std::string& name);

/// The system's limit on the bytes of arguments and environment of exec.
long e2e_arg_max();

#endif  // FUSEMILL_TESTS_E2E_HELPER_H
