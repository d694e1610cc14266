// test_support.h - what tests write again and again: a fresh temporary
// directory, the console caught or sent to a death test, the working
// directory for a scope, lists of strings, the check of a run's clean end.
//
// Portable: nothing here needs POSIX, so a Windows test build includes it as
// it is (the runner that forks and execs a program is e2e_helper.h). The
// inline parts need only the standard library and src/, so the fuzz targets
// use them too; the rest is defined in test_support.cc, on GoogleTest.
#ifndef FUSEMILL_TESTS_TEST_SUPPORT_H
#define FUSEMILL_TESTS_TEST_SUPPORT_H

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <ios>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/console.h"
#include "support/list.h"
#include "support/string.h"

// ---------------------------------------------------------------------------
// Temporary directories.

/// Makes a new, empty directory that only its owner may use, under the
/// system's temporary directory (TMPDIR on POSIX), named `prefix` and a
/// random number. Returns its path with "/" separators, or "" with the
/// reason in *error.
inline std::string make_temp_dir(const std::string& prefix, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code failure;
  const fs::path base = fs::temp_directory_path(failure);
  if (failure) {
    *error = "no system temporary directory: " + failure.message();
    return "";
  }
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = base / (prefix + std::to_string(random()));
    // Only a directory this call created is ours: one of that name that
    // already exists, or a file, may belong to anyone.
    if (fs::create_directory(candidate, failure)) {
      fs::permissions(candidate, fs::perms::owner_all, fs::perm_options::replace, failure);
      if (!failure) return candidate.generic_string();
      *error = candidate.generic_string() + ": " + failure.message();
      fs::remove(candidate, failure);
      return "";
    }
    if (failure && failure != std::errc::file_exists) {
      *error = candidate.generic_string() + ": " + failure.message();
      return "";
    }
  }
  *error = "every name tried under " + base.generic_string() + " was taken";
  return "";
}

/// Removes the directory with everything in it. The owner first gets back
/// every right on each directory of the tree, which a test may have locked;
/// a symbolic link is never followed. Failures are ignored.
inline void remove_temp_dir(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
  std::error_code walk;
  for (fs::recursive_directory_iterator
           entry(path, fs::directory_options::skip_permission_denied, walk), end;
       !walk && entry != end; entry.increment(walk)) {
    // Granted before the walk descends into it, which increment() does next.
    if (entry->symlink_status(ignored).type() == fs::file_type::directory)
      fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(path, ignored);
}

/// A fresh directory for the files of one test, made at construction and
/// removed with everything in it at destruction. A directory that can't be
/// made fails the test and ends its process: any path the test went on
/// with would put its files elsewhere, under "/" or the working directory.
///
/// Every name is relative to the directory ("sub/file" for a file in a
/// subdirectory, "" for the directory itself). Operations that lay out a
/// test's files report their failure as a test failure too.
class TempDir {
 public:
  explicit TempDir(const char* prefix = "fusemill-");
  ~TempDir() { remove_temp_dir(path_); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  /// The absolute name of an entry of the directory.
  std::string file(const std::string& name) const { return path_ + "/" + name; }

  /// Writes the bytes exactly (no line-end translation); false on failure.
  bool write(const std::string& name, const std::string& bytes) const;
  /// Makes a subdirectory (parents included); false on failure.
  bool make_dir(const std::string& name) const;
  /// Sets the permission bits of an entry (through a link); false on failure.
  bool set_mode(const std::string& name, unsigned mode) const;
  /// Makes a symbolic link named name that points at target (which need not
  /// exist); false on failure.
  bool make_symlink(const std::string& target, const std::string& name) const;

  /// The permission bits of an entry (of a link itself, not followed), or
  /// -1 when it doesn't exist.
  int mode_of(const std::string& name) const;
  /// True when an entry of that name exists (links not followed).
  bool exists(const std::string& name) const;
  /// The bytes of a file; false when it can't be read.
  bool read(const std::string& name, std::string* bytes) const;
  /// The bytes of a file, or "<no file NAME>" when it can't be read, so a
  /// comparison with the expected bytes fails with a readable note.
  std::string read(const std::string& name) const;
  /// Every name in the directory tree, so a test can show what a run
  /// created or left.
  std::set<std::string> entries() const;

 private:
  std::string path_;
};

/// The bytes of the file at path (relative names from the working
/// directory), or "<no file PATH>" when it can't be read.
std::string file_bytes(const std::string& path);

/// The text with every carriage return taken out, so that a file written with
/// CR LF line ends compares with its LF-only form.
std::string without_cr(const std::string& text);

/// Makes the directory the working directory while it lives, and the one
/// before again at its end.
class InDirectory {
 public:
  explicit InDirectory(const std::string& path) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~InDirectory() { std::filesystem::current_path(old_); }
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  std::filesystem::path old_;
};

// ---------------------------------------------------------------------------
// The console.

/// While it lives, everything written to the console lands in a string of
/// its own instead of standard output. At its end the console writes where
/// it wrote before, with the format it had (the generation stage leaves it
/// in hexadecimal with a fill of '0').
class ConsoleCapture {
 public:
  ConsoleCapture()
      : saved_(console().rdbuf(&caught_)),
        flags_(console().flags()),
        fill_(console().fill()),
        precision_(console().precision()),
        width_(console().width()) {}
  ~ConsoleCapture() {
    std::ostream& out = console();
    out.rdbuf(saved_);
    out.flags(flags_);
    out.fill(fill_);
    out.precision(precision_);
    out.width(width_);
  }
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  /// Every byte written since the capture began or was last cleared.
  std::string text() const { return caught_.str(); }
  void clear() { caught_.str(std::string()); }

 private:
  std::stringbuf caught_;
  std::streambuf* saved_;
  std::ios::fmtflags flags_;
  char fill_;
  std::streamsize precision_;
  std::streamsize width_;
};

/// Sends the console to standard error for good: the child of a death test
/// calls it first, so that the test can match what the child printed.
inline void console_to_stderr() {
  // console() detaches the standard streams from stdio on its first call,
  // which gives them new buffers: take the error stream's after that.
  std::ostream& out = console();
  out.rdbuf(std::cerr.rdbuf());
}

// ---------------------------------------------------------------------------
// Lists of strings.

namespace test_support_detail {
inline const char* text_of(const char* text) { return text; }
inline const char* text_of(const std::string& text) { return text.c_str(); }
}  // namespace test_support_detail

/// A List of Strings holding the texts in order; a null text gives a null
/// String. Takes a braced list of texts or any container of `const char*`
/// or `std::string`.
template <class Texts>
List<String> string_list(const Texts& texts) {
  List<String> list;
  for (const auto& text : texts) list.append(String(test_support_detail::text_of(text)));
  return list;
}
inline List<String> string_list(std::initializer_list<const char*> texts) {
  return string_list<std::initializer_list<const char*>>(texts);
}

/// A response file of `size` bytes: `head`, then comment lines of 256 bytes
/// (the last one maybe shorter), so that even 16 MiB of it gives its reader
/// few arguments.
inline std::string padded_response_file(const std::string& head, std::size_t size) {
  std::string bytes = head;
  const std::string line = "#" + std::string(254, '.') + "\n";
  while (bytes.size() + line.size() <= size) bytes += line;
  if (bytes.size() < size) bytes += "#" + std::string(size - bytes.size() - 1, '.');
  return bytes;
}

/// The texts of a List of Strings in order, a null String as "<null>".
inline std::vector<std::string> texts_of(const List<String>& list) {
  std::vector<std::string> texts;
  for (const ListNode<String>* node = list.head(); node; node = node->next) {
    texts.push_back(node->element.is_null() ? "<null>" : node->element.text());
  }
  return texts;
}

// ---------------------------------------------------------------------------
// Runs of a program.

/// What one run of a program left behind on its standard streams, and how it ended.
struct E2eResult {
  std::string out;        ///< every byte written to standard output
  std::string err;        ///< every byte written to standard error
  int exit_code = -1;     ///< the exit code; -1 when the process did not exit
  int term_signal = 0;    ///< the signal that ended it, 0 when it exited
  bool timed_out = false; ///< true when the hang guard killed it
  std::uint64_t peak_bytes = 0;  ///< its peak resident memory where the system tells it, else 0
};

/// Expects the run to have ended by itself with the code: no signal, no
/// hang, and not a byte on standard error.
void expect_clean_exit(const E2eResult& run, int code);

#endif  // FUSEMILL_TESTS_TEST_SUPPORT_H
