// e2e_helper.h - runs the real fusemill binary (or another program) in a
// fresh directory and captures everything it does: streams, exit and files.
#ifndef FUSEMILL_TESTS_E2E_HELPER_H
#define FUSEMILL_TESTS_E2E_HELPER_H

#include <cstdint>
#include <set>
#include <string>
#include <vector>

/// Defined in builds under AddressSanitizer, whose shadow memory fits no
/// address-space limit.
#if defined(__SANITIZE_ADDRESS__)
#define FUSEMILL_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FUSEMILL_UNDER_ASAN 1
#endif
#endif

/// What one run of a program left behind on its standard streams, and how it ended.
struct E2eResult {
  std::string out;        ///< every byte written to standard output
  std::string err;        ///< every byte written to standard error
  int exit_code = -1;     ///< the exit code; -1 when the process did not exit
  int term_signal = 0;    ///< the signal that ended it, 0 when it exited
  bool timed_out = false; ///< true when the hang guard killed it
};

/// How to start the binary beyond its arguments. A limit of 0 leaves the
/// one this process has; one above the hard limit raises that too where
/// allowed (root), else is cut to it.
struct E2eRunOptions {
  std::string stdin_bytes;  ///< fed to standard input, which is then closed
  unsigned umask_bits = 022;  ///< the child's umask, so file modes are predictable
  std::uint64_t address_space = 0;  ///< RLIMIT_AS, bytes
  std::uint64_t file_size = 0;      ///< RLIMIT_FSIZE, bytes; the child starts with
                                    ///< SIGXFSZ at its default, which ends a process
                                    ///< that writes past it unless it ignores it
  std::uint64_t stack = 0;          ///< RLIMIT_STACK, bytes: also bounds argv at exec
  int timeout_seconds = 300;  ///< hang guard: the child is killed with SIGKILL after it;
                              ///< 0 waits for ever
};

/// A temporary directory made fresh at construction (mkdtemp under $TMPDIR,
/// else /tmp) and removed with all its contents at destruction. The binary
/// runs with it as its working directory, so relative names in arguments and
/// the files a test writes or reads all meet there.
class E2eSandbox {
 public:
  E2eSandbox();
  ~E2eSandbox();
  E2eSandbox(const E2eSandbox&) = delete;
  E2eSandbox& operator=(const E2eSandbox&) = delete;

  /// False when the directory could not be made; every test checks it first.
  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  /// The absolute name of an entry of the directory.
  std::string file(const std::string& name) const;

  /// Writes the bytes exactly (no line-end translation); false on failure.
  bool write(const std::string& name, const std::string& bytes) const;
  /// Makes a subdirectory (parents included); false on failure.
  bool make_dir(const std::string& name) const;
  /// Sets the permission bits of an entry; false on failure.
  bool set_mode(const std::string& name, unsigned mode) const;
  /// The permission bits of an entry, or -1 when it doesn't exist.
  int mode_of(const std::string& name) const;

  /// True when an entry of that name exists (links not followed).
  bool exists(const std::string& name) const;
  /// The bytes of a file; false when it can't be read.
  bool read(const std::string& name, std::string* bytes) const;
  /// The bytes of a file, or "<no file NAME>" when it can't be read, so a
  /// comparison with the expected bytes fails with a readable note.
  std::string read(const std::string& name) const;
  /// Every name in the directory tree, relative to it ("sub/file" for a file
  /// in a subdirectory), so a test can show that a run created nothing.
  std::set<std::string> entries() const;

  /// Makes a symbolic link named name that points at target (which need not
  /// exist); false on failure.
  bool make_symlink(const std::string& target, const std::string& name) const;
  /// Leaves a UNIX-domain socket entry of that name: it exists, is no
  /// directory, and open() refuses it even for root. False on failure.
  bool make_socket(const std::string& name) const;

  /// Runs the fusemill binary with exactly these arguments (after its own
  /// name), without a shell, in this directory, and waits for it to end or
  /// for the hang guard. A run that can't start adds a test failure; exec
  /// failing in the child gives exit code 127 and a note on stderr.
  E2eResult run(const std::vector<std::string>& args,
                const E2eRunOptions& options = E2eRunOptions()) const;
  /// The same for another program, looked up in PATH when it has no "/".
  E2eResult run_program(const std::string& program, const std::vector<std::string>& args,
                        const E2eRunOptions& options = E2eRunOptions()) const;

 private:
  std::string path_;
};

/// True when this process can read a file whose mode grants nobody anything
/// (root, or any holder of the override capability).
bool e2e_overrides_file_modes();

/// True when the tests run as root (user id 0).
bool e2e_running_as_root();

/// The full name of an executable found in PATH, or "" when there is none.
std::string e2e_find_program(const std::string& name);

/// The bytes of the file at path (relative names from the working
/// directory), or "<no file PATH>" when it can't be read.
std::string e2e_file_bytes(const std::string& path);

/// The system's limit on the bytes of arguments and environment of exec.
long e2e_arg_max();

#endif  // FUSEMILL_TESTS_E2E_HELPER_H
