// check_faults_test.cc - the real fusemill-check when its output can't be
// written, its inputs never end or come from a pipe, and its lines are huge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_helper.h"

namespace {

// Runs the shell script with the checker's name as $0 and the arguments as
// $1..., so that the script can redirect and pipe the checker's output.
E2eResult run_script(const E2eSandbox& box, const std::string& script,
                     const std::vector<std::string>& args) {
  std::vector<std::string> all{"-c", script, e2e_check_binary()};
  all.insert(all.end(), args.begin(), args.end());
  return box.run_program("/bin/sh", all);
}

// A few bytes of findings, which the buffer holds to the end, and a table of
// 65536 lines (A0 alternates, so no run of equal bytes folds), which fills
// the buffer many times over.
const std::vector<std::string> kSmallOutput = {"-q", "Af D0", "-iout.hex", "-t"};
const std::vector<std::string> kLargeOutput = {"-q", "A0 D0", "Af D1", "-iout.hex", "-t"};

TEST(CheckOutputFaults, AFullDiskIsAnErrorOnStandardErrorAndExitCode2) {
  E2E_POSIX_ONLY("/dev/full and a POSIX shell");
  for (const std::vector<std::string>* args : {&kSmallOutput, &kLargeOutput}) {
    SCOPED_TRACE(args->size());
    E2eSandbox box;
    E2eResult run = run_script(box, "\"$0\" \"$@\" > /dev/full", *args);
    EXPECT_EQ(run.err, "fusemill-check: error: can't write the output: No space left on device\n");
    EXPECT_EQ(run.exit_code, 2);
  }
}

TEST(CheckOutputFaults, AReaderThatGoesAwayEndsTheCheckQuietly) {
  E2E_POSIX_ONLY("pipes and signals of a POSIX shell");
  struct Case {
    const char* why;
    const char* disposition;  // the shell's trap, inherited by the checker
    const char* status;       // the checker's status, as the shell tells it
  };
  const Case cases[] = {
      {"SIGPIPE at its default ends it as it ends cat", "", "141\n"},
      {"SIGPIPE ignored: the failed write ends it, without a word", "trap '' PIPE; ", "2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    E2eSandbox box;
    const std::string whole = box.run_program(e2e_check_binary(), kLargeOutput).out;
    E2eResult run = run_script(
        box, std::string(c.disposition) + "{ \"$0\" \"$@\"; echo $? >&2; } | head -c 20",
        kLargeOutput);
    EXPECT_EQ(run.out, whole.substr(0, 20));
    EXPECT_EQ(run.err, c.status);
    EXPECT_EQ(run.exit_code, 0);  // head's
  }
}

}  // namespace
