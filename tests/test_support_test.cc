// test_support_test.cc - the temporary directory stops a test it can't serve
// and leaves nothing outside itself; the console comes back after a capture.
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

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
      "TempDir: no temporary directory made: no system temporary directory: "
      "No such file or directory");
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

// A test may leave a subdirectory locked, and a link to a directory outside:
// the removal unlocks what lies inside, and nothing through the link.
TEST(TempDir, RemovalUnlocksItsOwnDirectoriesAndNeverFollowsALink) {
  TempDir outside;
  ASSERT_TRUE(outside.make_dir("kept"));
  ASSERT_TRUE(outside.write("kept/file", "outside"));
  ASSERT_TRUE(outside.set_mode("kept", 0500));
  std::string path;
  {
    TempDir dir;
    path = dir.path();
    ASSERT_TRUE(dir.make_dir("locked/deeper"));
    ASSERT_TRUE(dir.write("locked/deeper/file", "x"));
    ASSERT_TRUE(dir.make_symlink(outside.file("kept"), "locked/link"));
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"locked", "locked/deeper",
                                                    "locked/deeper/file", "locked/link"}));
    ASSERT_TRUE(dir.set_mode("locked/deeper", 0));
    ASSERT_TRUE(dir.set_mode("locked", 0500));
  }
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(outside.mode_of("kept"), 0500);
  EXPECT_EQ(outside.read("kept/file"), "outside");
}

TEST(TempDir, EntriesAndModesAreThoseOfTheNamesThemselves) {
  TempDir dir;
  ASSERT_TRUE(dir.write("target", "t"));
  ASSERT_TRUE(dir.set_mode("target", 0640));
  ASSERT_TRUE(dir.make_symlink("target", "link"));
  ASSERT_TRUE(dir.make_symlink("missing", "dangling"));
  EXPECT_EQ(dir.mode_of("target"), 0640);
  EXPECT_EQ(dir.mode_of("link"), 0777);  // the link's own bits
  EXPECT_TRUE(dir.exists("dangling"));   // a link that points nowhere is still an entry
  EXPECT_FALSE(dir.exists("missing"));
  EXPECT_EQ(dir.mode_of("missing"), -1);
  EXPECT_EQ(dir.read("missing"), "<no file missing>");
  EXPECT_EQ(dir.read("link"), "t");
}

TEST(ConsoleCapture, TakesTheConsoleAndGivesBackItsBufferAndFormat) {
  std::ostream& out = console();
  std::streambuf* const before = out.rdbuf();
  const std::ios::fmtflags flags = out.flags();
  const char fill = out.fill();
  std::string caught;
  {
    ConsoleCapture capture;
    out << "first";
    capture.clear();
    out << std::hex << std::setfill('0') << std::setw(4) << 42 << '\n';
    caught = capture.text();
  }
  EXPECT_EQ(caught, "002a\n");
  EXPECT_EQ(out.rdbuf(), before);
  EXPECT_EQ(out.flags(), flags);
  EXPECT_EQ(out.fill(), fill);
}

}  // namespace
