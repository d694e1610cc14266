// response_file_faults_test.cc - the real binary with a response file that
// opens but can't be read: reported as can't open, exit 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_expected.h"
#include "e2e_helper.h"

namespace {

void expect_cant_open(const E2eResult& run, const std::string& names) {
  expect_clean_exit(run, 2);
  EXPECT_EQ(run.out, usage_error("\nerror : can't open " + names + "\n"));
}

// Mode-0 files, sockets and directories are run by the end-to-end suite of
// the driver; a file that opens but whose read fails is left to this one.

TEST(ResponseFileFaults, AFileWhoseReadFailsIsReported) {
  // The binary's own memory file opens, but reading it from offset 0 fails.
  E2eSandbox dir;
  expect_cant_open(dir.run({"A0D0", "-iout.hex", "-x/proc/self/mem"}),
                   "/proc/self/mem ");
  EXPECT_FALSE(dir.exists("out.hex"));
}

}  // namespace
