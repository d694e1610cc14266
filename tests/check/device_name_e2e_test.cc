// device_name_e2e_test.cc - fusemill-check on an output file that is a
// Windows device: a warning on Windows, where fusemill writes the image to
// the device, and a note elsewhere, where the design may be built later.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e_helper.h"

namespace {

// The finding as this system gives it, at PLACE, for the -i argument SHOWN
// with the option at COLUMN.
std::string device_finding(const std::string& place, const std::string& name,
                           const std::string& device, const std::string& shown,
                           std::size_t column = 1) {
  const std::string what = "\"" + name + "\" names the " + device + " on Windows (in any " +
                           "directory, with any extension): ";
  const std::string finding =
      e2e_target_windows()
          ? "warning: " + what +
                "fusemill writes the image to the device, not to a file; name the output file "
                "otherwise"
          : "note: " + what + "built there, this design writes its image to the device, not to "
                              "a file";
  return place + ": " + finding + "\n" + shown + "\n" + std::string(column - 1, ' ') + "^\n";
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

struct CheckRun {
  std::string out;
  int exit_code;
};

// The whole check of the arguments, with t.xcl when it is given.
CheckRun check(const std::vector<std::string>& args, const std::string& xcl) {
  E2eSandbox box;
  if (!xcl.empty() && !box.write("t.xcl", xcl)) return {"<t.xcl not written>", -1};
  const E2eResult run = box.run_program(e2e_check_binary(), args);
  return {run.out, run.exit_code};
}

// The check of the same design with the output named "out.hex" instead:
// all of it, the device's finding put first and its count in the last line.
TEST(DeviceNameCheck, OnTheCommandLineAndInAResponseFile) {
  struct Case {
    const char* why;
    std::vector<std::string> args;
    std::string xcl;   // t.xcl, when the case reads one
    std::string name;  // the output name, as fusemill takes it
    std::string finding;
  } cases[] = {
      {"with an extension", {"A0D0", "-iaux.hex"}, "", "aux.hex",
       device_finding("argument 2:1", "aux.hex", "serial port AUX", "-iaux.hex")},
      {"without one, any case", {"A0D0", "-iCom1"}, "", "Com1",
       device_finding("argument 2:1", "Com1", "serial port COM1", "-iCom1")},
      {"in a directory, after the argument's cleaning", {"-i out/LPT1.Hex  # printer", "A0D0"},
       "", "out/LPT1.Hex",
       device_finding("argument 1:1", "out/LPT1.Hex", "printer port LPT1",
                      "-i out/LPT1.Hex  # printer")},
      {"a response file's line, with an extension", {"-xt.xcl"}, "A0D0\r\n-inul.hex\r\n",
       "nul.hex", device_finding("t.xcl:2:1", "nul.hex", "null device NUL", "-inul.hex")},
      {"a response file's line, without one", {"-xt.xcl"}, "A0D0\r\n  -icon\r\n", "con",
       device_finding("t.xcl:2:3", "con", "console CON", "  -icon", 3)},
  };
  const std::string counts =
      e2e_target_windows() ? "0 errors, 1 warning, 0 notes\n" : "0 errors, 0 warnings, 1 note\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::string> plain_args;
    for (const std::string& arg : c.args) plain_args.push_back(replaced(arg, c.name, "out.hex"));
    const CheckRun plain = check(plain_args, replaced(c.xcl, c.name, "out.hex"));
    ASSERT_EQ(plain.exit_code, 0) << plain.out;
    const std::size_t last = plain.out.rfind('\n', plain.out.size() - 2);
    ASSERT_EQ(plain.out.substr(last + 1), "0 errors, 0 warnings, 0 notes\n");
    const CheckRun run = check(c.args, c.xcl);
    EXPECT_EQ(run.out, c.finding + plain.out.substr(0, last + 1) + counts);
    EXPECT_EQ(run.exit_code, e2e_target_windows() ? 1 : 0);
  }
}

// Names that only look like devices, and a device named by an -i that
// fusemill ignores: nothing to tell.
TEST(DeviceNameCheck, NoFindingForOtherNames) {
  const std::vector<std::vector<std::string>> cases = {
      {"A0D0", "-icom10.hex"},
      {"A0D0", "-icom0"},
      {"A0D0", "-iconsole.hex"},
      {"A0D0", "-iaux/out.hex"},
  };
  for (const std::vector<std::string>& args : cases) {
    SCOPED_TRACE(args[1]);
    const CheckRun run = check(args, "");
    EXPECT_EQ(run.out.find("on Windows"), std::string::npos) << run.out;
    EXPECT_EQ(run.exit_code, 0);
  }
}

}  // namespace
