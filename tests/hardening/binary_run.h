// binary_run.h - running the real fusemill binary and the output it must give.
#ifndef FUSEMILL_TESTS_HARDENING_BINARY_RUN_H
#define FUSEMILL_TESTS_HARDENING_BINARY_RUN_H

#include <cstdint>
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

/// Limits put on the child before it starts the binary; 0 leaves one as it is.
struct RunLimits {
  std::uint64_t address_space = 0;  // RLIMIT_AS, bytes
  std::uint64_t file_size = 0;      // RLIMIT_FSIZE, bytes (SIGXFSZ ignored)
  std::uint64_t stack = 0;          // RLIMIT_STACK, bytes: also bounds argv
  int timeout_seconds = 300;        // a hang guard: the child is killed after it
};

/// What one run of the binary did.
struct BinaryRun {
  std::string out;     // every byte written to standard output
  std::string err;     // every byte written to standard error
  int exit_code = -1;  // -1 when it did not exit normally
  int signal = 0;      // the signal that ended it, 0 if none
  bool timed_out = false;
};

/// Runs the binary in `dir` with the arguments (the program name is added),
/// standard input from /dev/null. A child that can't be started gives
/// exit_code -1 and a note in `err`.
BinaryRun run_binary(const std::string& dir, const std::vector<std::string>& args,
                     const RunLimits& limits = RunLimits());

/// The banner that opens every run.
std::string banner();
/// The usage table that precedes every message before the store.
std::string usage();
/// A successful run's console text from the banner to the last progress line:
/// the range line, the strings and "\raddress = " every 256 addresses.
std::string listing(std::uint32_t image_size, const std::vector<std::string>& strings);
/// The same up to the first progress line: what a stack failure, which
/// always happens at address 0, leaves before its message.
std::string failed_listing(std::uint32_t image_size, const std::vector<std::string>& strings);
/// The Intel HEX text of an image: records of min(size, 16) bytes with CR LF,
/// uppercase digits, then the end-of-file record.
std::string intel_hex(const std::vector<std::uint8_t>& image);

#endif
