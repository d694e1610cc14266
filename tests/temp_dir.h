// temp_dir.h - a fresh temporary directory for tests that touch files.
#ifndef FUSEMILL_TESTS_TEMP_DIR_H
#define FUSEMILL_TESTS_TEMP_DIR_H

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

/// Made at construction, removed with everything in it at destruction. A
/// directory that can't be made fails the test, so that no test writes
/// elsewhere; std::filesystem alone, so the Windows build has it too.
class TempDir {
 public:
  TempDir() {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    std::random_device seed;
    for (int attempt = 0; !error && attempt < 100 && path_.empty(); ++attempt) {
      const fs::path candidate = base / ("fusemill-" + std::to_string(seed()));
      if (fs::create_directory(candidate, error)) path_ = candidate.generic_string();
    }
    made_ = !path_.empty();
    if (made_) return;
    ADD_FAILURE() << "no temporary directory could be made: " << error.message();
    path_ = "no-temporary-directory";  // relative and missing: every write in it fails
  }
  ~TempDir() {
    if (!made_) return;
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
  bool made_ = false;
};

#endif
