// temp_dir_test.cc - a temporary directory that can't be made stops the test.
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Without the stop, the test would go on with an empty path and write its
// files under "/": the death statement writes one and its absence is shown.
TEST(TempDirDeathTest, AFailedMkdtempEndsTheTestBeforeAnyFileIsWritten) {
  const std::string stray = "/fusemill-temp-dir-death-test";
  EXPECT_DEATH(
      {
        setenv("TMPDIR", "/nonexistent-fusemill-base", 1);
        TempDir dir;
        dir.write("fusemill-temp-dir-death-test", "x");
      },
      "TempDir: mkdtemp\\(/nonexistent-fusemill-base/fusemill-XXXXXX\\) failed");
  EXPECT_FALSE(std::filesystem::exists(stray));
}

TEST(TempDir, IsMadeEmptyAndRemovedWithItsContents) {
  std::string path;
  {
    TempDir dir;
    path = dir.path();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_TRUE(std::filesystem::is_empty(path));
    dir.write("a", "bytes");
    EXPECT_EQ(dir.read("a"), "bytes");
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
