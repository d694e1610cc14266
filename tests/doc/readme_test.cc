// readme_test.cc - the README's opening and quick start agree with the build:
// every program it installs is introduced, and the quick start's run needs
// no test framework while its test command builds the tests.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

const std::string SOURCE = FUSEMILL_SOURCE_DIR;

// The names after "install(TARGETS" up to RUNTIME: the programs the build
// installs.
std::vector<std::string> installed_programs() {
  const std::string cmake = file_bytes(SOURCE + "/CMakeLists.txt");
  const std::size_t at = cmake.find("install(TARGETS ");
  if (at == std::string::npos) return {};
  std::istringstream words(cmake.substr(at + 16, cmake.find("RUNTIME", at) - at - 16));
  std::vector<std::string> programs;
  for (std::string word; words >> word;) programs.push_back(word);
  return programs;
}

// The indented command that follows the paragraph holding `lead`.
std::string command_after(const std::string& readme, const std::string& lead) {
  std::size_t at = readme.find(lead);
  if (at == std::string::npos) return "<no such paragraph>";
  at = readme.find("\n    ", at);
  if (at == std::string::npos) return "<no command>";
  return readme.substr(at + 5, readme.find('\n', at + 1) - at - 5);
}

TEST(Readme, TheOpeningIntroducesEveryInstalledProgram) {
  const std::string readme = file_bytes(SOURCE + "/README.md");
  const std::string opening = readme.substr(0, readme.find("\n## "));
  const std::vector<std::string> programs = installed_programs();
  ASSERT_GE(programs.size(), 3u);  // the build's own list, not an empty reading of it
  for (const std::string& program : programs) {
    EXPECT_NE(opening.find("- `" + program + "` "), std::string::npos) << program;
  }
}

// GoogleTest is found only when the tests are on; the run command turns
// them off, and the test command on, since a build directory keeps the
// value the run command left in it.
TEST(Readme, TheQuickStartRunsWithoutTheTestsAndTestsWithThem) {
  const std::string readme = file_bytes(SOURCE + "/README.md");
  const std::string cmake = file_bytes(SOURCE + "/CMakeLists.txt");
  ASSERT_NE(cmake.find("option(FUSEMILL_TESTS "), std::string::npos);
  ASSERT_NE(cmake.find("if(FUSEMILL_TESTS)\n  enable_testing()\n  include(GoogleTest)"),
            std::string::npos);
  const std::string run = command_after(readme, "\nBuild the three programs and run fusemill");
  EXPECT_EQ(run.rfind("cmake -S . -B build -DFUSEMILL_TESTS=OFF && cmake --build build", 0), 0u)
      << run;
  EXPECT_NE(run.find("./build/fusemill 'A0A1&D0'"), std::string::npos) << run;
  const std::string test = command_after(readme, "\nBuild and run every test");
  EXPECT_EQ(test.rfind("cmake -S . -B build -DFUSEMILL_TESTS=ON && cmake --build build", 0), 0u)
      << test;
  EXPECT_NE(test.find("&& ctest --test-dir build "), std::string::npos) << test;
}

}  // namespace
