// response_file_faults_test.cc - the real binary with a response file that
// opens but can't be read: reported as can't open, exit 2.
#include <gtest/gtest.h>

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

// Mode-0 files, sockets and directories are run by the end-to-end suite of
// the driver; a file that opens but whose read fails is left to this one.

TEST(ResponseFileFaults, AFileWhoseReadFailsIsReported) {
  // The binary's own memory file opens, but reading it from offset 0 fails.
  TempDir dir;
  expect_cant_open(run_binary(dir.path(), {"A0D0", "-iout.hex", "-x/proc/self/mem"}),
                   "/proc/self/mem ");
  EXPECT_FALSE(dir.exists("out.hex"));
}

}  // namespace
