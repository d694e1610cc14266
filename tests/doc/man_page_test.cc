// man_page_test.cc - the manual pages render cleanly in 80 columns and list every message.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "e2e_helper.h"

namespace {

const std::string PAGE = std::string(FUSEMILL_SOURCE_DIR) + "/doc/fusemill.1";

// Every manual page the project installs.
const std::string PAGES[] = {PAGE, std::string(FUSEMILL_SOURCE_DIR) + "/doc/fusemill-check.1",
                             std::string(FUSEMILL_SOURCE_DIR) + "/doc/fusemill-derive.1"};

TEST(ManPage, RendersWithoutAWarning) {
  if (e2e_find_program("groff").empty())
    GTEST_SKIP() << "groff is not installed (package groff-base)";
  for (const std::string& page : PAGES) {
    SCOPED_TRACE(page);
    E2eSandbox dir;
    E2eResult run = dir.run_program("groff", {"-man", "-ww", "-z", page});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, "");
  }
}

// A terminal of 80 columns shows every line whole: examples in no-fill mode
// are not wrapped, so a long one runs past the edge. ASCII output with no
// overstriking makes one byte one column.
TEST(ManPage, FitsEightyColumns) {
  if (e2e_find_program("groff").empty())
    GTEST_SKIP() << "groff is not installed (package groff-base)";
  for (const std::string& page : PAGES) {
    SCOPED_TRACE(page);
    E2eSandbox dir;
    E2eResult run = dir.run_program("groff", {"-man", "-Tascii", "-rLL=80n", "-P-cbou", page});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    ASSERT_GT(run.out.size(), 1000u);  // the page itself, not an empty rendering
    std::size_t start = 0, number = 1;
    while (start < run.out.size()) {
      std::size_t end = run.out.find('\n', start);
      if (end == std::string::npos) end = run.out.size();
      EXPECT_LE(end - start, 80u) << "line " << number << ": " << run.out.substr(start, end - start);
      start = end + 1;
      ++number;
    }
  }
}

// A page as plain text, hyphenation off, every run of whitespace one blank,
// so that a phrase can be found wherever the lines were filled.
std::string rendered_text(const std::string& page = PAGE) {
  E2eSandbox dir;
  E2eResult run = dir.run_program("groff", {"-man", "-rHY=0", "-Tascii", "-P-cbou", page});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  std::string text;
  for (char c : run.out) {
    bool blank = c == ' ' || c == '\n' || c == '\t';
    if (!blank) text += c;
    else if (!text.empty() && text.back() != ' ') text += ' ';
  }
  return text;
}

// The console sample of OUTPUT is what a terminal shows for the first
// example, fusemill's empty first line included.
TEST(ManPage, ConsoleSampleAsATerminalShowsIt) {
  std::ifstream in(PAGE, std::ios::binary);
  const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t console = page.find(".SS \"Console\"");
  ASSERT_NE(console, std::string::npos);
  const std::size_t begin = page.find(".EX\n", console);
  const std::size_t end = page.find(".EE\n", begin);
  ASSERT_NE(end, std::string::npos);
  std::string sample;
  for (std::size_t at = begin + 4; at < end;) {
    std::string line = page.substr(at, page.find('\n', at) - at);
    at += line.size() + 1;
    if (line == "\\&") line.clear();  // an empty line, kept in no-fill mode
    for (std::size_t dash = line.find("\\-"); dash != std::string::npos;
         dash = line.find("\\-", dash))
      line.erase(dash, 1);
    sample += line + "\n";
  }
  E2eSandbox box;
  E2eResult run = box.run({"A0A1&D0", "A0A1|D1", "-iout.hex"});
  ASSERT_EQ(run.exit_code, 0);
  EXPECT_EQ(sample, e2e_as_on_a_terminal(run.out));
}

// Each program's page leads its reader to the other two.
TEST(ManPage, SeeAlsoNamesTheOtherTwoPrograms) {
  if (e2e_find_program("groff").empty())
    GTEST_SKIP() << "groff is not installed (package groff-base)";
  const char* const programs[] = {"fusemill", "fusemill-check", "fusemill-derive"};
  for (const char* page : programs) {
    SCOPED_TRACE(page);
    const std::string text =
        rendered_text(std::string(FUSEMILL_SOURCE_DIR) + "/doc/" + page + ".1");
    const std::size_t see_also = text.rfind("SEE ALSO");
    ASSERT_NE(see_also, std::string::npos);
    for (const char* other : programs) {
      if (std::string(other) == page) continue;
      EXPECT_NE(text.find(std::string(other) + "(1)", see_also), std::string::npos)
          << other << " in " << text.substr(see_also);
    }
  }
}

// Each console message, as the tool prints it, must stand in the page with
// its own exit status: the first "Exit status" after the message.
TEST(ManPage, DocumentsEveryMessageWithItsExitStatus) {
  if (e2e_find_program("groff").empty())
    GTEST_SKIP() << "groff is not installed (package groff-base)";
  struct Case {
    const char* message;
    char status;
  } cases[] = {
      {"Data written to ", '0'},
      {"Error writing to ", '1'},  // a failed store is no success
      {"error : can't open ", '2'},
      {"warning : unrecognised argument(s) : ", '1'},
      {"error : no strings specified", '1'},
      {"error : no output file specified", '1'},
      {"error : bad RPN string(s)", '1'},
      {"stack overflow error", '1'},
      {"stack underflow error", '1'},
      {"stack residue error", '1'},
      {"error : out of memory", '1'},
  };
  std::string text = rendered_text();
  std::size_t diagnostics = text.find("DIAGNOSTICS");
  ASSERT_NE(diagnostics, std::string::npos);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::size_t at = text.find(c.message, diagnostics);
    ASSERT_NE(at, std::string::npos);
    std::size_t status = text.find("Exit status ", at);
    ASSERT_NE(status, std::string::npos);
    EXPECT_EQ(text[status + 12], c.status);
  }
}

}  // namespace
