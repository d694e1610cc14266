// test_support.cc - the temporary directory's operations and the check of a
// run's end, which report through GoogleTest.
#include "test_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

// Builds and inspects a test's directory tree through filesystem calls that fill an error_code, so
// a failure becomes a recorded test failure and not an exception. Each member starts from path_,
// set once by the constructor, and file() joins names to it. Operations that change the tree, and
// entries(), report with ADD_FAILURE; the other queries only return -1, false or a note.
TempDir::TempDir(const char* prefix) {
  std::string reason;
  path_ = make_temp_dir(prefix, &reason);
  if (!path_.empty()) return;
  ADD_FAILURE() << "TempDir: no temporary directory made: " << reason;
  // On standard error too: a death test matches the child's last words there.
  std::fprintf(stderr, "TempDir: no temporary directory made: %s\n", reason.c_str());
  // ADD_FAILURE only records and goes on. Aborting also skips destructors, so no removal starts
  // from an empty path.
  std::abort();
}

bool TempDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a late write error shows in the check below, as a failed open
  // does.
  out.close();
  if (!out) ADD_FAILURE() << "could not write " << file(name);
  return static_cast<bool>(out);
}

bool TempDir::make_dir(const std::string& name) const {
  std::error_code error;
  // The call returns false for a directory that already exists, so only the error code tells
  // failure.
  fs::create_directories(file(name), error);
  if (error) ADD_FAILURE() << "could not make " << file(name) << ": " << error.message();
  return !error;
}

bool TempDir::set_mode(const std::string& name, unsigned mode) const {
  std::error_code error;
  fs::permissions(file(name), static_cast<fs::perms>(mode) & fs::perms::mask,
                  fs::perm_options::replace, error);
  if (error) ADD_FAILURE() << "could not set the mode of " << file(name) << ": " << error.message();
  return !error;
}

bool TempDir::make_symlink(const std::string& target, const std::string& name) const {
  std::error_code error;
  fs::create_symlink(target, file(name), error);
  if (error) ADD_FAILURE() << "could not link " << file(name) << ": " << error.message();
  return !error;
}

int TempDir::mode_of(const std::string& name) const {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(file(name), error);
  // False both for a missing entry and for a status that couldn't be had.
  if (!fs::exists(status)) return -1;
  return static_cast<int>(status.permissions() & fs::perms::mask);
}

bool TempDir::exists(const std::string& name) const {
  std::error_code error;
  return fs::exists(fs::symlink_status(file(name), error));
}

bool TempDir::read(const std::string& name, std::string* bytes) const {
  std::ifstream in(file(name), std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

std::string TempDir::read(const std::string& name) const {
  std::string bytes;
  if (!read(name, &bytes)) return "<no file " + name + ">";
  return bytes;
}

std::set<std::string> TempDir::entries() const {
  std::set<std::string> names;
  std::error_code error;
  // Links to directories are listed but not entered; a failed step leaves its error for the check
  // after the loop.
  for (fs::recursive_directory_iterator it(path_, error), end; !error && it != end;
       it.increment(error)) {
    // Lexically: relative() would resolve a symbolic link to its target's name.
    names.insert(it->path().lexically_relative(path_).generic_string());
  }
  if (error) ADD_FAILURE() << "could not list " << path_ << ": " << error.message();
  return names;
}

std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<no file " + path + ">";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string without_cr(const std::string& text) {
  std::string out;
  for (char ch : text) {
    // Lone carriage returns go too: "a\rb\r\n" becomes "ab\n".
    if (ch != '\r') out += ch;
  }
  return out;
}

void expect_clean_exit(const E2eResult& run, int code) {
  // EXPECT, not ASSERT, so a wrong exit code still shows the signal and the error text.
  EXPECT_EQ(run.exit_code, code);
  EXPECT_EQ(run.term_signal, 0);
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.err, "");
}
