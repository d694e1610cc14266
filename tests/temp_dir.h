// temp_dir.h - a fresh temporary directory for tests that touch files.
#ifndef FUSEMILL_TESTS_TEMP_DIR_H
#define FUSEMILL_TESTS_TEMP_DIR_H

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

/// Made at construction, removed with everything in it at destruction.
class TempDir {
 public:
  /// A directory that can't be made fails the test and ends its process:
  /// going on with an empty path would put the test's files under "/".
  TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/fusemill-XXXXXX";
    std::string made = pattern;
    if (mkdtemp(made.data()) == nullptr) {
      const char* reason = std::strerror(errno);
      ADD_FAILURE() << "TempDir: mkdtemp(" << pattern << ") failed: " << reason;
      std::fprintf(stderr, "TempDir: mkdtemp(%s) failed: %s\n", pattern.c_str(), reason);
      std::abort();
    }
    path_ = made;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

  /// Writes the bytes exactly as given (no line-end translation).
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(file(name), std::ios::binary);
    out << bytes;
  }
  /// The file's bytes, or "<missing>" when it can't be read.
  std::string read(const std::string& name) const { return read_here(file(name)); }
  /// The same for a path taken as it is (relative to the working directory).
  static std::string read_here(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }

 private:
  std::string path_;
};

#endif
