// response_file_faults_test.cc - the real binary with response files that
// exist but can't be read: each is reported as can't open, exit 2.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hardening/binary_run.h"
#include "temp_dir.h"

namespace {

void expect_cant_open(const BinaryRun& run, const std::string& names) {
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, banner() + usage() + "\nerror : can't open " + names + "\n");
}

TEST(ResponseFileFaults, APermissionZeroFileIsReported) {
  if (geteuid() == 0) GTEST_SKIP() << "running as root: a mode-0 file is still readable";
  TempDir dir;
  dir.write("locked.rsp", "A0D0\n-iout.hex\n");
  ASSERT_EQ(chmod(dir.file("locked.rsp").c_str(), 0), 0);
  expect_cant_open(run_binary(dir.path(), {"-xlocked.rsp"}), "locked.rsp ");
  EXPECT_FALSE(dir.exists("out.hex"));
}

TEST(ResponseFileFaults, DirectoriesAreReported) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("lists"));
  dir.write("good.rsp", "-iout.hex\n");
  // Both directories are named, in order; the file between them is read.
  expect_cant_open(run_binary(dir.path(), {"A0D0", "-xlists", "-xgood.rsp", "-x/"}), "lists / ");
  EXPECT_FALSE(dir.exists("out.hex"));
}

TEST(ResponseFileFaults, AFileWhoseReadFailsIsReported) {
  // The binary's own memory file opens, but reading it from offset 0 fails.
  TempDir dir;
  expect_cant_open(run_binary(dir.path(), {"A0D0", "-iout.hex", "-x/proc/self/mem"}),
                   "/proc/self/mem ");
  EXPECT_FALSE(dir.exists("out.hex"));
}

}  // namespace
