// readme_check_test.cc - the fusemill-check runs that the README shows are
// what the binary prints for them, byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e_helper.h"

namespace {

// The indented block that follows the line "    $ COMMAND", without its
// indent, up to the first empty line.
std::string shown_output(const std::string& readme, const std::string& command) {
  const std::string prompt = "    $ " + command + "\n";
  std::size_t at = readme.find(prompt);
  if (at == std::string::npos) return "<no such command in the README>";
  at += prompt.size();
  std::string out;
  while (at < readme.size() && readme.compare(at, 4, "    ") == 0) {
    const std::size_t end = readme.find('\n', at);
    out += readme.substr(at + 4, end - at - 4) + "\n";
    at = end + 1;
  }
  return out;
}

TEST(ReadmeCheck, RunsAsShown) {
  std::ifstream in(std::string(FUSEMILL_SOURCE_DIR) + "/README.md", std::ios::binary);
  ASSERT_TRUE(in.good());
  const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  struct Case {
    const char* command;
    std::vector<std::string> args;
    int exit_code;
  } cases[] = {
      {"fusemill-check 'AE AD & D0' 'A9 D1' -iout.hex", {"AE AD & D0", "A9 D1", "-iout.hex"}, 1},
      {"fusemill-check 'Ae Ad & D0' 'A9 D1' -iout.hex", {"Ae Ad & D0", "A9 D1", "-iout.hex"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    E2eSandbox box;
    ASSERT_TRUE(box.ok());
    E2eResult run = box.run_program(FUSEMILL_CHECK_BINARY, c.args);
    EXPECT_EQ(shown_output(readme, c.command), run.out);
    EXPECT_EQ(run.exit_code, c.exit_code);
  }
}

}  // namespace
