// windows_e2e_test.cc - what only the Windows builds do, run on the .exe
// files: DOS attributes, names without case, "\" and drives, devices, the
// CR LF console.
#include <gtest/gtest.h>

#include <sys/xattr.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "e2e_expected.h"
#include "e2e_helper.h"

namespace {

// count 02, address 0000, type 00, data 00 01, checksum FD; then end of file.
const char kA0D0Hex[] = ":020000000001FD\r\n:00000001FF\r\n";

// Sets DOS attribute bits the way Wine keeps them on a Linux file system.
bool set_dos_attributes(const E2eSandbox& box, const std::string& name, const char* bits) {
  const std::string value(bits);
  if (setxattr(box.file(name).c_str(), "user.DOSATTRIB", value.data(), value.size(), 0) == 0) {
    return true;
  }
  ADD_FAILURE() << "could not set user.DOSATTRIB on " << name;
  return false;
}

// The DOS attribute bits Wine keeps for a file, 0 when it keeps none.
unsigned dos_attributes(const E2eSandbox& box, const std::string& name) {
  char value[32] = {0};
  const ssize_t size = getxattr(box.file(name).c_str(), "user.DOSATTRIB", value, sizeof value - 1);
  if (size <= 0) return 0;
  return static_cast<unsigned>(std::strtoul(value, nullptr, 16));
}

void expect_run(const E2eResult& result, const std::string& out, int exit_code) {
  EXPECT_EQ(result.out, out);
  EXPECT_EQ(result.exit_code, exit_code);
  EXPECT_EQ(result.err, "");
}

std::string backslashed(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

// A response file must be an ordinary file: hidden and system ones are not
// found (mask 0), while as plain arguments they still name files (mask 39).
TEST(WindowsE2e, HiddenAndSystemFilesAreNoResponseFilesButStillFiles) {
  E2E_WINDOWS_ONLY("DOS attributes");
  struct Case {
    const char* bits;
    const char* why;
  } cases[] = {{"0x2", "hidden"}, {"0x4", "system"}, {"0x6", "hidden and system"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    E2eSandbox box;
    ASSERT_TRUE(box.write("list.rsp", "A0D0\n-iout.hex\n"));
    ASSERT_TRUE(box.write("A1D1", ""));
    ASSERT_TRUE(set_dos_attributes(box, "list.rsp", c.bits));
    ASSERT_TRUE(set_dos_attributes(box, "A1D1", c.bits));
    expect_run(box.run({"-xlist.rsp"}), usage_error("\nerror : can't open list.rsp \n"), 2);
    EXPECT_FALSE(box.exists("out.hex"));
    expect_run(box.run({"A0D0", "A1D1", "-iout.hex"}), success_out(2, {"A0D0"}, "out.hex"), 0);
    EXPECT_EQ(box.read("out.hex"), kA0D0Hex);
  }
}

TEST(WindowsE2e, NamesMatchWithoutRegardToCase) {
  E2E_WINDOWS_ONLY("names without case");
  E2eSandbox box;
  ASSERT_TRUE(box.write("list.rsp", "A0D0\n-iOut.Hex\n"));
  ASSERT_TRUE(box.write("a1d1", ""));
  ASSERT_TRUE(box.write("OUT.HEX", "old"));
  // The file name is listed as it was typed; the existing file is the one replaced.
  expect_run(box.run({"-xLIST.RSP", "A1D1", "A?d*"}), success_out(2, {"A0D0"}, "Out.Hex"), 0);
  EXPECT_EQ(box.read("OUT.HEX"), kA0D0Hex);
  EXPECT_FALSE(box.exists("Out.Hex"));
}

// The checker compares a string with the output file's name as the next
// run's search would: without regard to case.
TEST(WindowsE2e, TheCheckerFindsTheOutputFileInAnotherCase) {
  E2E_WINDOWS_ONLY("names without case");
  E2eSandbox box;
  expect_run(box.run_program(e2e_check_binary(), {"A0D0", "-ia0d0", "-q"}),
             "argument 1:1: warning: this string names the output file \"a0d0\": once a run "
             "has written it, fusemill takes this argument for a file and drops the string; name "
             "the output file otherwise\n"
             "A0D0\n"
             "^\n",
             1);
  EXPECT_TRUE(box.entries().empty());
}

// Windows matches patterns against the 8.3 short names too, and takes "<",
// ">" and '"' as wildcards: none of that makes a string a file name.
TEST(WindowsE2e, ShortNamesAndDosWildcardsMatchNothing) {
  E2E_WINDOWS_ONLY("8.3 short names");
  E2eSandbox box;
  ASSERT_TRUE(box.write("A0D0x.hexagon", ""));  // short name A0D0X~?.HEX
  ASSERT_TRUE(box.write("A1D1.txt", ""));
  const std::vector<std::string> strings = {"A0D0*.HEX", "A1D1>*", "A1D1<*", "A1D1\"*"};
  std::vector<std::string> args(strings);
  args.push_back("-iout.hex");
  expect_run(box.run(args), success_out(4, strings, "out.hex"), 0);
  // A0 sets D0 and A1 sets D1, each from two strings.
  EXPECT_EQ(box.read("out.hex"), intel_hex({0x00, 0x01, 0x02, 0x03}));
}

TEST(WindowsE2e, BackslashesAndDriveLettersNameFiles) {
  E2E_WINDOWS_ONLY("\\ paths and drive letters");
  E2eSandbox box;
  ASSERT_TRUE(box.make_dir("sub"));
  ASSERT_TRUE(box.write("sub/list.rsp", "A0D0\n-isub\\out.hex\n"));
  ASSERT_TRUE(box.write("sub/A1D1", ""));
  expect_run(box.run({"-xsub\\list.rsp", "sub\\A1D1"}), success_out(2, {"A0D0"}, "sub\\out.hex"),
             0);
  EXPECT_EQ(box.read("sub/out.hex"), kA0D0Hex);

  // Wine shows the Linux root as drive Z:.
  const std::string absolute = "Z:" + backslashed(box.file("drive.hex"));
  expect_run(box.run({"A0D0", "Z:" + backslashed(box.file("sub/A1D1")), "-i" + absolute}),
             success_out(2, {"A0D0"}, absolute), 0);
  EXPECT_EQ(box.read("drive.hex"), kA0D0Hex);
}

TEST(WindowsE2e, AReadOnlyTargetIsAnErrorWritingToAndKeepsItsBytes) {
  E2E_WINDOWS_ONLY("the read-only attribute");
  E2eSandbox box;
  ASSERT_TRUE(box.write("out.hex", "old"));
  ASSERT_TRUE(box.set_mode("out.hex", 0444));  // Wine's read-only bit
  expect_run(box.run({"A0D0", "-iout.hex"}), write_error_out(2, {"A0D0"}, "out.hex"), 1);
  EXPECT_EQ(box.read("out.hex"), "old");
  EXPECT_EQ(box.entries(), std::set<std::string>{"out.hex"});
}

TEST(WindowsE2e, AHiddenTargetIsReplacedAndStaysHidden) {
  E2E_WINDOWS_ONLY("DOS attributes");
  E2eSandbox box;
  ASSERT_TRUE(box.write("out.hex", "old"));
  ASSERT_TRUE(set_dos_attributes(box, "out.hex", "0x2"));
  expect_run(box.run({"A0D0", "-iout.hex"}), success_out(2, {"A0D0"}, "out.hex"), 0);
  EXPECT_EQ(box.read("out.hex"), kA0D0Hex);
  EXPECT_EQ(dos_attributes(box, "out.hex") & 0x2, 0x2u);
  EXPECT_EQ(box.entries(), std::set<std::string>{"out.hex"});
}

TEST(WindowsE2e, DeviceNamesAreExistingFilesAndTakeTheImage) {
  E2E_WINDOWS_ONLY("DOS device names");
  E2eSandbox box;
  expect_run(box.run({"A0D0", "NUL", "-iNUL"}), success_out(2, {"A0D0"}, "NUL"), 0);
  EXPECT_TRUE(box.entries().empty());
  // Whatever the extension and case: fusemill-check warns of it.
  expect_run(box.run({"A0D0", "-inul.Hex"}), success_out(2, {"A0D0"}, "nul.Hex"), 0);
  EXPECT_TRUE(box.entries().empty());
}

// fusemill-check searches as fusemill does: a hidden response file is one
// that can't be opened, and its console ends lines in CR LF as well.
TEST(WindowsE2e, TheCheckerFindsWhatFusemillFinds) {
  E2E_WINDOWS_ONLY("DOS attributes and the text-mode console");
  E2eSandbox box;
  ASSERT_TRUE(box.write("list.rsp", "A0D0\n"));
  ASSERT_TRUE(set_dos_attributes(box, "list.rsp", "0x2"));
  E2eRunOptions options;
  options.raw_console = true;
  const std::string expected =
      "argument 1:1: error: can't open the response file \"list.rsp\": fusemill stops with "
      "\"can't open\"\r\n"
      "-xlist.rsp\r\n"
      "^\r\n";
  const std::vector<std::string> args = {"-xlist.rsp", "A0D0", "-iout.hex", "-q"};
  expect_run(box.run_program(e2e_check_binary(), args, options), expected, 2);
  EXPECT_EQ(box.run({"-xlist.rsp", "A0D0", "-iout.hex"}).exit_code, 2);
}

// The console is text mode, as DOS's was: every line ends in CR LF, and the
// CR that starts a progress line stays alone.
TEST(WindowsE2e, TheConsoleWritesCrLf) {
  E2E_WINDOWS_ONLY("the text-mode console");
  E2eSandbox box;
  E2eRunOptions options;
  options.raw_console = true;
  const E2eResult result = box.run({"A0D0", "-iout.hex"}, options);
  std::string expected;
  for (char c : success_out(2, {"A0D0"}, "out.hex")) {
    if (c == '\n') expected += '\r';
    expected += c;
  }
  expect_run(result, expected, 0);
  EXPECT_EQ(box.read("out.hex"), kA0D0Hex);
}

}  // namespace
