// output_faults_test.cc - the real binary when its output can't be written,
// when a run fails before the store, and when memory runs out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_expected.h"
#include "e2e_helper.h"

namespace {

void expect_clean_exit(const E2eResult& run, int code) {
  EXPECT_EQ(run.exit_code, code);
  EXPECT_EQ(run.term_signal, 0);
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.err, "");
}

// A missing directory, a name that is a directory and /dev/full are run by
// the end-to-end suite of the driver; these are the faults it leaves out.

TEST(OutputFaults, ReadOnlyDirectoryIsAnErrorWritingTo) {
  if (e2e_running_as_root())
    GTEST_SKIP() << "running as root: a read-only directory is still writable";
  E2eSandbox dir;
  ASSERT_TRUE(dir.make_dir("ro"));
  ASSERT_TRUE(dir.set_mode("ro", 0555));
  E2eResult run = dir.run({"A0D0", "-iro/out.hex"});
  expect_clean_exit(run, 1);
  EXPECT_EQ(run.out, write_error_out(2, {"A0D0"}, "ro/out.hex"));
  EXPECT_FALSE(dir.exists("ro/out.hex"));
}

TEST(OutputFaults, AWriteCutShortByTheFileSizeLimitIsNotClaimedAsWritten) {
  // A 64 KiB image is about 180 KB of text; the limit stops it after 1000
  // bytes, as a full disk would.
  E2eSandbox dir;
  E2eRunOptions limits;
  limits.file_size = 1000;
  E2eResult run = dir.run({"AfD0", "-iout.hex"}, limits);
  expect_clean_exit(run, 1);
  EXPECT_EQ(run.out, write_error_out(65536, {"AfD0"}, "out.hex"));
  EXPECT_EQ(dir.read("out.hex").size(), 1000u);
}

TEST(OutputFaults, EveryFailureBeforeTheStoreLeavesTheOutputFileAsItWas) {
  static const char bytes[] = "precious\r\n\x00\xff bytes";  // a NUL inside, kept
  const std::string precious(bytes, sizeof bytes - 1);
  std::string seventeen_pushes;
  for (int i = 0; i < 17; ++i) seventeen_pushes += "A0";
  struct Case {
    std::vector<std::string> args;
    std::string out;  // after the banner
    int code;
    const char* why;
  } cases[] = {
      {{"A0D0", "-iout.hex", "-q"},
       usage() + "\nwarning : unrecognised argument(s) : -q \n", 1, "unrecognised argument"},
      {{"-iout.hex"}, usage() + "\nerror : no strings specified\n", 1, "no strings"},
      {{"A0D0", "-i", "out.hex"}, usage() + "\nerror : no output file specified\n", 1,
       "no output file (and out.hex exists, so it is no string)"},
      {{"D0", "-iout.hex"}, usage() + "\nerror : bad RPN string(s)\n", 1, "bad RPN string"},
      {{"A0D0", "-iout.hex", "-xmissing"}, usage() + "\nerror : can't open missing \n", 2,
       "missing response file"},
      {{"A0D0", "-iout.hex", "-x."}, usage() + "\nerror : can't open . \n", 2,
       "a directory as response file"},
      {{seventeen_pushes, "-iout.hex"},
       listing(2, {seventeen_pushes}) + progress(2) + "\nstack overflow error\n", 1,
       "stack overflow"},
      {{"A0&D0", "-iout.hex"}, listing(2, {"A0&D0"}) + progress(2) + "\nstack underflow error\n",
       1, "stack underflow"},
      {{"A0A1D0", "-iout.hex"}, listing(4, {"A0A1D0"}) + progress(4) + "\nstack residue error\n",
       1, "stack residue"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    E2eSandbox dir;
    dir.write("out.hex", precious);
    E2eResult run = dir.run(c.args);
    expect_clean_exit(run, c.code);
    EXPECT_EQ(run.out, banner() + c.out);
    EXPECT_EQ(dir.read("out.hex"), precious);
  }
}

class OutOfMemory : public testing::Test {
 protected:
  void SetUp() override {
    E2E_POSIX_ONLY("address-space limits, which Wine doesn't honour; /dev/zero");
#ifdef FUSEMILL_UNDER_ASAN
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: no limit fits";
#endif
  }
  // Small enough that the workloads below can't fit, large enough to start.
  E2eRunOptions limits() const {
    E2eRunOptions limits;
    limits.address_space = 256u << 20;
    return limits;
  }
  void expect_out_of_memory(const E2eSandbox& dir, const std::vector<std::string>& args) {
    dir.write("out.hex", "kept");
    E2eResult run = dir.run(args, limits());
    expect_clean_exit(run, 1);
    EXPECT_EQ(run.out, banner() + "\nerror : out of memory\n");
    EXPECT_EQ(dir.read("out.hex"), "kept");
  }
};

TEST_F(OutOfMemory, WhileKeepingTheArgumentsOfAHugeResponseFile) {
  // 8 million short lines: about 20 MB to read, but every line becomes a
  // list node and a text copy, far more than the limit.
  E2eSandbox dir;
  std::string lines;
  lines.reserve(8000000 * 3);
  for (int i = 0; i < 8000000; ++i) lines += "A0\n";
  dir.write("huge.rsp", lines);
  expect_out_of_memory(dir, {"-xhuge.rsp", "-iout.hex"});
}

TEST_F(OutOfMemory, WhileReadingAResponseFileThatNeverEnds) {
  E2eSandbox dir;
  expect_out_of_memory(dir, {"-x/dev/zero", "A0D0", "-iout.hex"});
}

}  // namespace
