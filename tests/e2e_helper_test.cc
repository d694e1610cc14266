// e2e_helper_test.cc - against a Windows build the harness runs the .exe it
// was given and refuses the native programs this suite was built with.
#include "e2e_helper.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Names the Windows build under test for the life of the object, and puts
// back what the environment said before.
class WindowsBuildNamed {
 public:
  WindowsBuildNamed() {
    const char* before = std::getenv(kName);
    had_ = before != nullptr;
    if (had_) before_ = before;
    setenv(kName, "fusemill.exe", 1);
  }
  ~WindowsBuildNamed() {
    if (had_) {
      setenv(kName, before_.c_str(), 1);
    } else {
      unsetenv(kName);
    }
  }
  WindowsBuildNamed(const WindowsBuildNamed&) = delete;
  WindowsBuildNamed& operator=(const WindowsBuildNamed&) = delete;

 private:
  static constexpr const char* kName = "FUSEMILL_E2E_BINARY";
  bool had_ = false;
  std::string before_;
};

// Each run, native, writes to standard output; refused, nothing runs,
// whether the program is named as the one to run or handed to a shell that
// starts it.
TEST(E2eHarness, AWindowsLegRefusesTheNativeProgramsUnderTest) {
  const std::string native = FUSEMILL_BINARY;
  struct Case {
    const char* why;
    std::string program;
    std::vector<std::string> args;
  } cases[] = {
      {"fusemill run itself", native, {"A0D0", "-iout.hex"}},
      {"fusemill-check run itself", FUSEMILL_CHECK_BINARY, {"A0D0", "-iout.hex"}},
      {"fusemill-derive run itself", FUSEMILL_DERIVE_BINARY, {"dump.bin"}},
      {"fusemill started by a shell", "sh", {"-c", "exec \"$0\" A0D0 -iout.hex", native}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    E2eSandbox box;
    ASSERT_TRUE(box.write("dump.bin", std::string(2, '\x01')));
    {
      E2eResult run;
      WindowsBuildNamed windows;
      EXPECT_NONFATAL_FAILURE(run = box.run_program(c.program, c.args),
                              "refused: a run of a native program under test");
      EXPECT_EQ(run.exit_code, -1);
      EXPECT_EQ(run.out, "");
      EXPECT_FALSE(box.exists("out.hex"));
    }
    // The same run against the native build goes ahead: the refusal is the
    // Windows leg's alone.
    const E2eResult native_run = box.run_program(c.program, c.args);
    EXPECT_EQ(native_run.exit_code, 0) << native_run.err;
    EXPECT_NE(native_run.out, "");
  }
}

}  // namespace
