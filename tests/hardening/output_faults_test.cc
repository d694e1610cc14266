// output_faults_test.cc - the real binary when its output can't be written,
// when a run fails before the store, and when memory runs out.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "e2e_expected.h"
#include "e2e_helper.h"

namespace {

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

// A 64 KiB image is about 180 KB of text; a file-size limit of 1000 bytes
// stops its store part-way, as a full disk would. The limit is no obstacle
// to the 2-byte image of A0D0.
E2eRunOptions size_limit() {
  E2eRunOptions limits;
  limits.file_size = 1000;
  return limits;
}
const std::vector<std::uint8_t> kA0D0Image = {0x00, 0x01};

TEST(OutputFaults, AWriteCutShortByTheFileSizeLimitIsNotClaimedAsWritten) {
  // Without an old file the failed store leaves no file at all; the binary
  // itself must turn the size signal into a write error, or it would be
  // killed with its new file left behind.
  E2eSandbox dir;
  E2eResult run = dir.run({"AfD0", "-iout.hex"}, size_limit());
  expect_clean_exit(run, 1);
  EXPECT_EQ(run.out, write_error_out(65536, {"AfD0"}, "out.hex"));
  EXPECT_EQ(dir.entries(), std::set<std::string>{});
}

// Each kind of existing target, through a store that the size limit cuts
// short and through one that succeeds under the same limit. A target that
// can be replaced keeps its old bytes and mode through the failure, and so
// does one written in place, whose room is made sure of before a byte of it
// changes. Either way the directory ends with exactly the entries laid
// out: no new file is left behind.
TEST(OutputFaults, AFailedStoreLeavesAnExistingTargetAsItWas) {
  static const char kOld[] = "old image\r\n\x00\xff";  // a NUL inside, kept
  const std::string old_bytes(kOld, sizeof kOld - 1);
  struct Case {
    const char* why;
    const char* output;   // the name given to -i
    const char* written;  // the file that receives the image
    std::vector<const char*> links;  // pairs: link name, what it points to
    const char* hard_link;           // a second name of the written file, or null
  } cases[] = {
      {"a plain file", "out.hex", "out.hex", {}, nullptr},
      {"a symbolic link: the link stays, its file is replaced", "link.hex", "real.hex",
       {"link.hex", "real.hex"}, nullptr},
      {"a chain of relative links into another directory: the new file is made there",
       "link.hex", "sub/real.hex", {"sub/mid.hex", "real.hex", "link.hex", "sub/mid.hex"},
       nullptr},
      {"a second hard link: written in place, since a replacement would split the two names",
       "out.hex", "out.hex", {}, "other.hex"},
  };
  for (const Case& c : cases) {
    if (e2e_skip_row(c.why, c.links.empty() ? nullptr : "symbolic links")) continue;
    for (bool cut_short : {true, false}) {
      const std::string row =
          std::string(c.why) + (cut_short ? ", store cut short" : ", store succeeds");
      SCOPED_TRACE(row);
      // Windows has no file-size limit of a process; under Wine its server,
      // which the limit doesn't bind, moves the end out for the reservation.
      if (c.hard_link && cut_short &&
          e2e_skip_row(row, "a room reserved past the file-size limit")) {
        continue;
      }
      E2eSandbox dir;
      ASSERT_TRUE(dir.make_dir("sub"));
      ASSERT_TRUE(dir.write(c.written, old_bytes));
      ASSERT_TRUE(dir.set_mode(c.written, 0640));
      for (std::size_t k = 0; k + 1 < c.links.size(); k += 2)
        ASSERT_TRUE(dir.make_symlink(c.links[k + 1], c.links[k]));
      if (c.hard_link) {
        std::error_code error;
        std::filesystem::create_hard_link(dir.file(c.written), dir.file(c.hard_link), error);
        ASSERT_FALSE(error) << error.message();
      }
      const std::set<std::string> laid_out = dir.entries();

      const std::string rpn = cut_short ? "AfD0" : "A0D0";
      E2eResult run = dir.run({rpn, std::string("-i") + c.output}, size_limit());
      std::string expected;
      if (cut_short) {
        expect_clean_exit(run, 1);
        EXPECT_EQ(run.out, write_error_out(65536, {rpn}, c.output));
        expected = old_bytes;
      } else {
        expect_clean_exit(run, 0);
        EXPECT_EQ(run.out, success_out(2, {rpn}, c.output));
        expected = intel_hex(kA0D0Image);
      }
      EXPECT_EQ(dir.read(c.written), expected);
      if (c.hard_link) {
        EXPECT_EQ(dir.read(c.hard_link), expected);
      }
      if (!e2e_target_windows()) {  // Windows keeps no modes
        EXPECT_EQ(dir.mode_of(c.written), 0640);
      }
      EXPECT_EQ(dir.entries(), laid_out);
      for (std::size_t k = 0; k + 1 < c.links.size(); k += 2) {
        EXPECT_TRUE(std::filesystem::is_symlink(dir.file(c.links[k]))) << c.links[k];
      }
    }
  }
}

TEST(OutputFaults, ADanglingLinkGetsItsFileOnlyFromAStoreThatSucceeds) {
  E2E_POSIX_ONLY("symbolic links");
  E2eSandbox dir;
  ASSERT_TRUE(dir.make_symlink("made.hex", "link.hex"));
  E2eResult run = dir.run({"AfD0", "-ilink.hex"}, size_limit());
  expect_clean_exit(run, 1);
  EXPECT_EQ(run.out, write_error_out(65536, {"AfD0"}, "link.hex"));
  EXPECT_EQ(dir.entries(), std::set<std::string>{"link.hex"});

  run = dir.run({"A0D0", "-ilink.hex"}, size_limit());
  expect_clean_exit(run, 0);
  EXPECT_EQ(run.out, success_out(2, {"A0D0"}, "link.hex"));
  EXPECT_EQ(dir.read("made.hex"), intel_hex(kA0D0Image));
  EXPECT_EQ(dir.mode_of("made.hex"), 0644);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.hex")));
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"link.hex", "made.hex"}));
}

TEST(OutputFaults, DevStdoutIsWrittenInPlace) {
  E2E_POSIX_ONLY("/dev/stdout");
  // A pipe can't be replaced: the image goes into it between the progress
  // line and the closing line, which the console flushes at the end.
  E2eSandbox dir;
  E2eResult run = dir.run({"A0D0", "-i/dev/stdout"});
  expect_clean_exit(run, 0);
  const std::string closing = "\rData written to /dev/stdout\n";
  const std::string console = success_out(2, {"A0D0"}, "/dev/stdout");
  ASSERT_GT(console.size(), closing.size());
  EXPECT_EQ(run.out, console.substr(0, console.size() - closing.size()) +
                         intel_hex(kA0D0Image) + closing);
  EXPECT_EQ(dir.entries(), std::set<std::string>{});
}

TEST(OutputFaults, TheFileOfStandardOutputIsWrittenInPlace) {
  // Standard output is out.hex itself. Written in place, the image lands at
  // the file's start and the console's last line at the console's own
  // offset, past a gap; a replacement would have cut the console off into
  // a file without a name.
  E2E_POSIX_ONLY("the console's bytes in the file are a POSIX console's, without CR");
  E2eSandbox dir;
  ASSERT_TRUE(dir.write("out.hex", "old"));
  E2eResult run =
      dir.run_program("sh", {"-c", "exec \"$0\" A0D0 -iout.hex >out.hex", e2e_binary()});
  expect_clean_exit(run, 0);
  EXPECT_EQ(run.out, "");
  const std::string closing = "\rData written to out.hex\n";
  const std::string console = success_out(2, {"A0D0"}, "out.hex");
  const std::string image = intel_hex(kA0D0Image);
  ASSERT_GT(console.size(), closing.size() + image.size());
  const std::size_t gap = console.size() - closing.size() - image.size();
  EXPECT_EQ(dir.read("out.hex"), image + std::string(gap, '\0') + closing);
  EXPECT_EQ(dir.entries(), std::set<std::string>{"out.hex"});
}

TEST(OutputFaults, AMountPointIsWrittenInPlaceOnlyOnceTheWholeImageIsStored) {
  // A file mounted over the target can't be renamed over; the image is then
  // copied into it, after the new file was stored whole. The mount lives in
  // a mount namespace of the run alone, which needs root and unshare.
  E2E_POSIX_ONLY("mount namespaces");
  E2eSandbox dir;
  ASSERT_TRUE(dir.write("mounted", "old"));
  ASSERT_TRUE(dir.write("out.hex", "covered"));
  const std::string mount = "mount --bind mounted out.hex";
  if (!e2e_running_as_root() || e2e_find_program("unshare").empty() ||
      dir.run_program("unshare", {"-m", "sh", "-c", mount + " 2>/dev/null"}).exit_code != 0) {
    GTEST_SKIP() << "no mount namespace to be had here";
  }
  for (bool cut_short : {true, false}) {
    SCOPED_TRACE(cut_short ? "store cut short" : "store succeeds");
    const std::string rpn = cut_short ? "AfD0" : "A0D0";
    const std::string script = mount + " && exec \"$0\" " + rpn + " -iout.hex";
    E2eResult run =
        dir.run_program("unshare", {"-m", "sh", "-c", script, e2e_binary()}, size_limit());
    expect_clean_exit(run, cut_short ? 1 : 0);
    EXPECT_EQ(run.out, cut_short ? write_error_out(65536, {rpn}, "out.hex")
                                 : success_out(2, {rpn}, "out.hex"));
    EXPECT_EQ(dir.read("mounted"), cut_short ? "old" : intel_hex(kA0D0Image));
    EXPECT_EQ(dir.read("out.hex"), "covered");  // outside the namespace nothing was mounted
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"mounted", "out.hex"}));
  }
}

TEST(OutputFaults, ATargetWhoseOwnerCantBeKeptIsWrittenInPlace) {
  // A file of the user's own but of a group the user isn't in: a new file
  // could only have the user's group. Root lays this out, and runs the
  // binary as that user.
  E2E_POSIX_ONLY("file owners and groups, and setpriv");
  if (!e2e_running_as_root() || e2e_find_program("setpriv").empty())
    GTEST_SKIP() << "needs root to lay out a file of a group its owner isn't in";
  for (bool cut_short : {true, false}) {
    SCOPED_TRACE(cut_short ? "store cut short" : "store succeeds");
    E2eSandbox dir;
    ASSERT_TRUE(dir.set_mode("", 0777));
    ASSERT_TRUE(dir.write("out.hex", "old"));
    ASSERT_TRUE(dir.set_mode("out.hex", 0664));
    ASSERT_EQ(dir.run_program("chown", {"65534:0", "out.hex"}).exit_code, 0);
    const std::string rpn = cut_short ? "AfD0" : "A0D0";
    E2eResult run = dir.run_program(
        "setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", e2e_binary(), rpn,
                    "-iout.hex"},
        size_limit());
    expect_clean_exit(run, cut_short ? 1 : 0);
    EXPECT_EQ(run.out, cut_short ? write_error_out(65536, {rpn}, "out.hex")
                                 : success_out(2, {rpn}, "out.hex"));
    EXPECT_EQ(dir.read("out.hex"), cut_short ? "old" : intel_hex(kA0D0Image));
    EXPECT_EQ(dir.run_program("stat", {"-c", "%u:%g %a", "out.hex"}).out, "65534:0 664\n");
    EXPECT_EQ(dir.entries(), std::set<std::string>{"out.hex"});
  }
}

// The permission cases below need an unprivileged user: root writes
// through every mode bit.

TEST(OutputFaults, AnUnwritableTargetFailsAndKeepsItsBytes) {
  if (e2e_overrides_file_modes()) GTEST_SKIP() << "this user writes through every mode bit";
  E2eSandbox dir;
  ASSERT_TRUE(dir.write("out.hex", "old"));
  ASSERT_TRUE(dir.set_mode("out.hex", 0444));
  E2eResult run = dir.run({"A0D0", "-iout.hex"});
  expect_clean_exit(run, 1);
  EXPECT_EQ(run.out, write_error_out(2, {"A0D0"}, "out.hex"));
  EXPECT_EQ(dir.read("out.hex"), "old");
  EXPECT_EQ(dir.entries(), std::set<std::string>{"out.hex"});
}

TEST(OutputFaults, AWritableTargetInADirectoryThatTakesNoNewFileIsWrittenInPlace) {
  if (e2e_overrides_file_modes()) GTEST_SKIP() << "this user writes through every mode bit";
  for (bool cut_short : {true, false}) {
    SCOPED_TRACE(cut_short ? "store cut short" : "store succeeds");
    E2eSandbox dir;
    ASSERT_TRUE(dir.make_dir("ro"));
    ASSERT_TRUE(dir.write("ro/out.hex", "old"));
    ASSERT_TRUE(dir.set_mode("ro", 0555));
    const std::string rpn = cut_short ? "AfD0" : "A0D0";
    E2eResult run = dir.run({rpn, "-iro/out.hex"}, size_limit());
    expect_clean_exit(run, cut_short ? 1 : 0);
    EXPECT_EQ(run.out, cut_short ? write_error_out(65536, {rpn}, "ro/out.hex")
                                 : success_out(2, {rpn}, "ro/out.hex"));
    EXPECT_EQ(dir.read("ro/out.hex"), cut_short ? "old" : intel_hex(kA0D0Image));
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"ro", "ro/out.hex"}));
    ASSERT_TRUE(dir.set_mode("ro", 0755));  // so the sandbox can be removed
  }
}

// A directory made immutable takes no new file, even from root, so its
// target is written in place: under the size limit it keeps its bytes.
TEST(OutputFaults, ATargetInAnImmutableDirectoryKeepsItsBytesWhenTheStoreIsCutShort) {
  E2E_POSIX_ONLY("chattr");
  E2eSandbox dir;
  ASSERT_TRUE(dir.make_dir("locked"));
  ASSERT_TRUE(dir.write("locked/out.hex", "old"));
  if (e2e_find_program("chattr").empty() ||
      dir.run_program("chattr", {"+i", "locked"}).exit_code != 0) {
    GTEST_SKIP() << "no immutable directory to be had here (needs root and chattr)";
  }
  struct Unlock {
    const E2eSandbox& dir;
    ~Unlock() { dir.run_program("chattr", {"-i", "locked"}); }  // so the sandbox can go
  } unlock{dir};
  for (bool cut_short : {true, false}) {
    SCOPED_TRACE(cut_short ? "store cut short" : "store succeeds");
    const std::string rpn = cut_short ? "AfD0" : "A0D0";
    E2eResult run = dir.run({rpn, "-ilocked/out.hex"}, size_limit());
    expect_clean_exit(run, cut_short ? 1 : 0);
    EXPECT_EQ(run.out, cut_short ? write_error_out(65536, {rpn}, "locked/out.hex")
                                 : success_out(2, {rpn}, "locked/out.hex"));
    EXPECT_EQ(dir.read("locked/out.hex"), cut_short ? "old" : intel_hex(kA0D0Image));
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"locked", "locked/out.hex"}));
  }
}

// Both kinds of target written in place, on a file system of 64 KiB that
// the 64 KiB image's text can't fit: the store fails with the target as it
// was, both names of a hard link alike, and a small image still goes in.
// The file system is a tmpfs mounted in a mount namespace of the run alone
// (root and unshare); the script copies what it left out before it goes.
TEST(OutputFaults, AFullFileSystemLeavesATargetWrittenInPlaceAsItWas) {
  E2E_POSIX_ONLY("mount namespaces");
  {
    E2eSandbox probe;
    ASSERT_TRUE(probe.make_dir("fs"));
    if (!e2e_running_as_root() || e2e_find_program("unshare").empty() ||
        probe.run_program("unshare", {"-m", "sh", "-c",
                                      "mount -t tmpfs -o size=64k tmpfs fs 2>/dev/null"})
                .exit_code != 0) {
      GTEST_SKIP() << "no mount namespace to be had here (needs root and unshare)";
    }
  }
  struct Case {
    const char* why;
    const char* layout;  // shell commands run in the new file system
    const char* target;
    std::vector<const char*> names;  // the files that must keep the old bytes
  } cases[] = {
      {"a second hard link", "printf 'old\\n' >out.hex && ln out.hex twin.hex", "out.hex",
       {"out.hex", "twin.hex"}},
      {"a directory that takes no new file",
       "mkdir d && printf 'old\\n' >d/out.hex && { chattr +i d 2>/dev/null || exit 77; }",
       "d/out.hex", {"d/out.hex"}},
  };
  for (const Case& c : cases) {
    for (bool too_big : {true, false}) {
      SCOPED_TRACE(std::string(c.why) + (too_big ? ", image too big" : ", image fits"));
      E2eSandbox dir;
      ASSERT_TRUE(dir.make_dir("fs"));
      ASSERT_TRUE(dir.make_dir("after"));
      const std::string script =
          std::string("mount -t tmpfs -o size=64k tmpfs fs && cd fs && ") + c.layout +
          " && { \"$0\" \"$@\"; code=$?; cp -a . ../after/ && find . | sort >../listing;"
          " exit $code; }";
      const std::string rpn = too_big ? "AfD0" : "A0D0";
      E2eResult run = dir.run_program(
          "unshare", {"-m", "sh", "-c", script, e2e_binary(), rpn, std::string("-i") + c.target});
      if (run.exit_code == 77) {
        GTEST_SKIP() << "this tmpfs makes no directory immutable";
      }
      expect_clean_exit(run, too_big ? 1 : 0);
      EXPECT_EQ(run.out, too_big ? write_error_out(65536, {rpn}, c.target)
                                 : success_out(2, {rpn}, c.target));
      for (const char* name : c.names) {
        EXPECT_EQ(dir.read(std::string("after/") + name),
                  too_big ? "old\n" : intel_hex(kA0D0Image))
            << name;
      }
      // Nothing beside the laid-out files: no new file, no leftover.
      std::string listing = ".\n";
      std::set<std::string> paths;
      for (const char* name : c.names) {
        const std::string path = name;
        const std::size_t slash = path.find('/');
        if (slash != std::string::npos) paths.insert("./" + path.substr(0, slash));
        paths.insert("./" + path);
      }
      for (const std::string& path : paths) listing += path + "\n";
      EXPECT_EQ(dir.read("listing"), listing);
    }
  }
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

// The checker and derive end through the same path in their own words:
// the checker on standard output, as all its findings; derive on standard
// error, since its standard output is the strings. A design is read up to
// 16 MiB; one of empty lines just within that costs an argument a byte,
// far more memory than the limit leaves.
TEST_F(OutOfMemory, TheCheckerAndDeriveEndInTheirOwnWords) {
  const struct {
    std::string program;
    std::vector<std::string> args;
    const char* out;
    const char* err;
  } cases[] = {
      {e2e_check_binary(), {"-xlines.rsp", "A0D0", "-iout.hex"},
       "fusemill-check: error: out of memory\n", ""},
      {e2e_derive_binary(), {"-xlines.rsp"}, "", "fusemill-derive: error: out of memory\n"},
  };
  const std::string lines((16u << 20) - 1, '\n');
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    E2eSandbox dir;
    ASSERT_TRUE(dir.write("lines.rsp", lines));
    const E2eResult run = dir.run_program(c.program, c.args, limits());
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
}

}  // namespace

// Every address-space limit from one too small to start the program up to
// one that holds a whole run, a page pair at a time: wherever memory runs
// out, at the console's set-up too, the run ends with the out-of-memory
// message (or, with no way left to print it, silently) and exit code 1,
// and the file stays as it was; once it fits, the run is the usual one.
TEST_F(OutOfMemory, UnderEveryAddressSpaceLimitTheRunEndsCleanly) {
  const std::vector<std::string> args = {"A0A1&D0", "AfAe|!D7", "-iout.hex"};
  std::vector<std::uint8_t> image(65536);
  for (std::size_t address = 0; address < image.size(); ++address) {
    image[address] = static_cast<std::uint8_t>(((address & 3) == 3 ? 0x01 : 0) |
                                               ((address & 0xC000) == 0 ? 0x80 : 0));
  }
  const std::string written = success_out(65536, {args[0], args[1]}, "out.hex");
  const std::string oom = "\nerror : out of memory\n";
  const std::uint64_t step = 8u << 10;
  bool started = false;   // the C library's own start-up got its memory
  unsigned successes = 0;  // runs in a row that fitted
  std::uint64_t limit = 1u << 20;
  for (; limit < (64u << 20) && successes < 8; limit += step) {
    SCOPED_TRACE("address space limit " + std::to_string(limit >> 10) + " KiB");
    E2eSandbox dir;
    ASSERT_TRUE(dir.write("out.hex", "kept"));
    E2eRunOptions options;
    options.address_space = limit;
    E2eResult run = dir.run(args, options);
    // Below some limit the system can't even start the program: exec, or
    // the C library's start-up before any of our code, finds no memory and
    // ends with SIGSEGV or with code 127 and a word on standard error.
    if (!started && run.out.empty() && (run.term_signal == SIGSEGV || run.exit_code == 127))
      continue;
    started = true;
    ASSERT_NE(run.term_signal, SIGABRT) << run.err;
    if (run.exit_code == 0) {
      expect_clean_exit(run, 0);
      EXPECT_EQ(run.out, written);
      EXPECT_EQ(dir.read("out.hex"), intel_hex(image));
      ++successes;
    } else {
      expect_clean_exit(run, 1);
      if (!run.out.empty()) {
        ASSERT_GE(run.out.size(), oom.size()) << run.out;
        const std::size_t before = run.out.size() - oom.size();
        EXPECT_EQ(run.out.substr(before), oom);
        EXPECT_EQ(written.substr(0, before), run.out.substr(0, before));
      }
      EXPECT_EQ(dir.read("out.hex"), "kept");
      successes = 0;
    }
    EXPECT_EQ(dir.entries(), std::set<std::string>{"out.hex"});
  }
  EXPECT_TRUE(started);
  EXPECT_EQ(successes, 8u) << "no limit up to " << (limit >> 10) << " KiB holds the run";
}
