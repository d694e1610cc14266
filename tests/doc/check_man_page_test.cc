// check_man_page_test.cc - fusemill-check's manual page documents every switch
// of the checker and every exit status. (Warnings and width: man_page_test.cc.)
#include <gtest/gtest.h>

#include <string>

#include "check/check_switches.h"
#include "e2e_helper.h"

namespace {

const std::string PAGE = std::string(FUSEMILL_SOURCE_DIR) + "/doc/fusemill-check.1";

E2eResult render(const std::vector<std::string>& args) {
  E2eSandbox dir;
  std::vector<std::string> all = args;
  all.push_back(PAGE);
  return dir.run_program("groff", all);
}

TEST(CheckManPage, DocumentsEverySwitchAndExitStatus) {
  if (e2e_find_program("groff").empty())
    GTEST_SKIP() << "groff is not installed (package groff-base)";
  E2eResult run = render({"-man", "-Tascii", "-P-cbou", "-rHY=0"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::size_t options = run.out.find("OPTIONS");
  const std::size_t output = run.out.find("OUTPUT");
  ASSERT_NE(options, std::string::npos);
  for (const char* letter = CHECK_SWITCH_LETTERS; *letter; ++letter) {
    const std::string item = std::string("\n       -") + *letter + " ";
    const std::size_t at = run.out.find(item, options);
    EXPECT_TRUE(at != std::string::npos && at < output) << "no entry for -" << *letter;
  }
  for (const char* letter = CHECK_VALUE_LETTERS; *letter; ++letter) {
    // The value as the page names it: a file, or a range of addresses.
    // A tag wider than the indent stands on a line of its own.
    const char* value = *letter == 'r' ? "from-to\n" : "file ";
    const std::string item = std::string("\n       -") + *letter + value;
    const std::size_t at = run.out.find(item, options);
    EXPECT_TRUE(at != std::string::npos && at < output) << "no entry for -" << *letter;
  }
  const std::size_t status = run.out.find("EXIT STATUS");
  ASSERT_NE(status, std::string::npos);
  for (const char* code : {"\n       0 ", "\n       1 ", "\n       2 "}) {
    EXPECT_NE(run.out.find(code, status), std::string::npos) << code;
  }
}

}  // namespace
