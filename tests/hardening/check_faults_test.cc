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

// A FIFO gives its bytes once, to the one reader its writer meets; a second
// open would wait for a writer that never comes.
TEST(CheckInputFaults, AResponseFileThatIsAFifoIsReadOnce) {
  E2E_POSIX_ONLY("FIFOs");
  E2eSandbox box;
  E2eRunOptions options;
  options.timeout_seconds = 30;
  std::vector<std::string> all{
      "-c", "mkfifo p && { printf 'A0 ~ D0\\n-iout.hex\\n' > p & } && \"$0\" -q -xp",
      e2e_check_binary()};
  E2eResult run = box.run_program("/bin/sh", all, options);
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.out,
            "p:1:4: warning: \"~\" is no token and is skipped; write ! for NOT\n"
            "A0 ~ D0\n"
            "   ^\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exit_code, 1);
}

// A read-back and a file of test vectors are read a piece at a time and
// refused once they pass 16 MiB: /dev/zero no longer takes all memory
// before a guard is reached.
TEST(CheckInputFaults, AReadBackOrAFileOfTestVectorsIsRefusedOnceItPasses16MiB) {
  E2E_POSIX_ONLY("/dev/zero");
  const std::string refused =
      ": error: larger than 16 MiB, far more than any chip that an image of 16 address lines "
      "goes into holds: not read\n";
  E2eSandbox box;
  const std::string zeros(16u << 20, '\0');
  ASSERT_TRUE(box.write("exact.bin", zeros));
  ASSERT_TRUE(box.write("over.bin", zeros + '\0'));
  const std::string blank_lines(16u << 20, '\n');
  ASSERT_TRUE(box.write("exact.txt", blank_lines));
  ASSERT_TRUE(box.write("over.txt", blank_lines + '\n'));
  E2eRunOptions options;
#ifndef FUSEMILL_UNDER_ASAN
  options.address_space = 512u << 20;  // the whole of /dev/zero never fits
#endif
  struct Case {
    const char* option;
    const char* file;
    bool read;
    int read_exit_code;
    bool read_silently;
  } cases[] = {
      {"-v", "/dev/zero", false, 0, false},
      {"-v", "over.bin", false, 0, false},
      {"-v", "exact.bin", true, 1, false},  // address 0001 reads 00
      {"-e", "/dev/zero", false, 0, false},
      {"-e", "over.txt", false, 0, false},
      {"-e", "exact.txt", true, 0, true},  // blank lines alone: nothing to tell
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + c.file);
    E2eResult run = box.run_program(
        e2e_check_binary(), {"-q", std::string(c.option) + c.file, "A0 D0", "-iout.hex"},
        options);
    if (c.read) {
      EXPECT_EQ(run.out.find(refused), std::string::npos) << run.out;
      if (c.read_silently) {
        EXPECT_EQ(run.out, "");
      }
      EXPECT_EQ(run.exit_code, c.read_exit_code);
    } else {
      EXPECT_EQ(run.out, c.file + refused);
      EXPECT_EQ(run.exit_code, 2);
    }
    EXPECT_EQ(run.err, "");
  }
}

// A design is read up to the same 16 MiB: one larger, or one that never
// ends, is refused before it takes all memory, and nothing of it is read.
TEST(CheckInputFaults, ADesignIsRefusedOnceItPasses16MiB) {
  E2E_POSIX_ONLY("/dev/zero");
  const std::string design = "A0 D0\n-iout.hex\n";
  E2eSandbox box;
  ASSERT_TRUE(box.write("exact.xcl", padded_response_file(design, 16u << 20)));
  ASSERT_TRUE(box.write("over.xcl", padded_response_file(design, (16u << 20) + 1)));
  E2eRunOptions options;
#ifndef FUSEMILL_UNDER_ASAN
  options.address_space = 512u << 20;  // the whole of /dev/zero never fits
#endif
  const std::string nothing_read =
      "fusemill-check: error: no -i option: fusemill stops with \"no output file specified\"; "
      "name the output file with -i<file>\n"
      "fusemill-check: error: no RPN strings: fusemill stops with \"no strings specified\"\n";
  struct Case {
    const char* file;
    std::string out;
    int exit_code;
  } cases[] = {
      {"exact.xcl", "", 0},
      {"over.xcl",
       "argument 2:1: error: the response file \"over.xcl\" is larger than 16 MiB, far more "
       "than a design needs: not read\n-xover.xcl\n^\n" + nothing_read,
       2},
      {"/dev/zero",
       "argument 2:1: error: the response file \"/dev/zero\" is larger than 16 MiB, far more "
       "than a design needs: not read\n-x/dev/zero\n^\n" + nothing_read,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    E2eResult run =
        box.run_program(e2e_check_binary(), {"-q", std::string("-x") + c.file}, options);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exit_code, c.exit_code);
  }
}

// A name that holds an escape sequence would hide the verdict on a
// terminal: its control bytes are printed as \xNN, wherever the name stands.
TEST(CheckInputFaults, ControlBytesOfFileNamesArePrintedAsEscapes) {
  E2E_POSIX_ONLY("an escape byte in a file name");
  E2eSandbox box;
  ASSERT_TRUE(box.write("x\x1B[8m.xcl", "A0 ~ D0\n-iout.hex\n"));
  ASSERT_TRUE(box.write("r\x1B[8m\x7F.bin", std::string("\x00\x01", 2)));
  E2eResult run =
      box.run_program(e2e_check_binary(), {"-q", "-xx\x1B[8m.xcl", "-vr\x1B[8m\x7F.bin"});
  EXPECT_EQ(run.out,
            "x\\x1B[8m.xcl:1:4: warning: \"~\" is no token and is skipped; write ! for NOT\n"
            "A0 ~ D0\n"
            "   ^\n"
            "r\\x1B[8m\\x7F.bin: note: holds the image: 2 bytes, 0000 to 0001\n");
  EXPECT_EQ(run.exit_code, 1);
  // A file of test vectors names its lines as a response file does.
  ASSERT_TRUE(box.write("e\x1B[8m.txt", "#expect 0000 01\n"));
  run = box.run_program(e2e_check_binary(), {"-q", "A0 D0", "-iout.hex", "-ee\x1B[8m.txt"});
  EXPECT_EQ(run.out.compare(0, 23, "e\\x1B[8m.txt:1:1: error"), 0) << run.out;
  EXPECT_EQ(run.out.find('\x1B'), std::string::npos);
}

// Output in proportion to the input: each finding shows a window of its
// line, and an argument or line shows 50 findings, then their number.
TEST(CheckHugeInput, OutputStaysSmallerThanTheInput) {
  // One sound line of 512 KiB: runs of 255 characters, each "A0", blanks
  // and "D0", cut by fusemill into 2056 strings that all set D0.
  std::string unit = "A0" + std::string(251, ' ') + "D0";
  std::string line;
  while (line.size() < 512 * 1024) line += unit;
  // One argument of 131,071 bytes: a string, then a skipped "~" every two
  // bytes. A Windows command line holds at most 32,767 characters (Wine
  // quits with nothing beyond), so there the argument is 30,001 bytes.
  const std::size_t size = e2e_target_windows() ? 30001 : 131071;
  std::string traps = "A0D0";
  while (traps.size() + 2 <= size) traps += " ~";
  struct Case {
    const char* why;
    std::vector<std::string> args;
    std::string file;
    std::size_t input;
  } cases[] = {
      {"a line of 512 KiB", {"-xt.xcl"}, line + "\n-iout.hex\n", line.size()},
      {"an argument of traps", {traps, "-iout.hex"}, "", traps.size()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    E2eSandbox box;
    ASSERT_TRUE(box.write("t.xcl", c.file));
    E2eResult run = box.run_program(e2e_check_binary(), c.args);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_LT(run.out.size(), c.input);
    EXPECT_NE(run.out.find(" more findings in this "), std::string::npos);
  }
}

}  // namespace
