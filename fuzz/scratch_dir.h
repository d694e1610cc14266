// scratch_dir.h - a private temporary directory for the fuzz targets' files.
#ifndef FUSEMILL_FUZZ_SCRATCH_DIR_H
#define FUSEMILL_FUZZ_SCRATCH_DIR_H

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_support.h"

/// Made under the system's temporary directory (TMPDIR) at first use and
/// removed with its contents at process exit. Parallel fuzz jobs each get
/// their own. A directory that can't be made aborts the run.
inline const std::filesystem::path& scratch_dir() {
  struct Dir {
    std::filesystem::path path;
    Dir() {
      std::string reason;
      path = make_temp_dir("fusemill-fuzz-", &reason);
      if (!path.empty()) return;
      std::fprintf(stderr, "no scratch directory: %s\n", reason.c_str());
      std::abort();
    }
    ~Dir() { remove_temp_dir(path.string()); }
  };
  static const Dir dir;
  return dir.path;
}

#endif
