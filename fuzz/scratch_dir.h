// scratch_dir.h - a private temporary directory for the fuzz targets' files.
#ifndef FUSEMILL_FUZZ_SCRATCH_DIR_H
#define FUSEMILL_FUZZ_SCRATCH_DIR_H

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

/// Made under the system's temporary directory (TMPDIR) at first use and
/// removed with its contents at process exit. Parallel fuzz jobs each get
/// their own.
inline const std::filesystem::path& scratch_dir() {
  struct Dir {
    std::filesystem::path path;
    Dir() {
      std::random_device random;
      std::error_code error;
      const std::filesystem::path base = std::filesystem::temp_directory_path(error);
      for (int attempt = 0; !error && attempt < 100; ++attempt) {
        path = base / ("fusemill-fuzz-" + std::to_string(random()));
        if (std::filesystem::create_directory(path, error)) return;
      }
      std::fprintf(stderr, "no scratch directory: %s\n", error.message().c_str());
      std::abort();
    }
    ~Dir() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const Dir dir;
  return dir.path;
}

#endif
