// finding_test.cc - the one format of every finding, their order and the exit code.
#include "check/finding.h"

#include <gtest/gtest.h>

#include <sstream>

#include "check/check_switches.h"

namespace {

ArgOrigin origin(const char* where, const char* shown, std::size_t order, std::size_t column) {
  ArgOrigin o;
  o.where = String(where);
  o.shown = SharedText(shown);
  o.order = order;
  o.column = column;
  return o;
}

std::string printed(Findings& findings) {
  std::ostringstream out;
  findings.print(out);
  return out.str();
}

TEST(Finding, CaretKeepsTabsAndSkipsWhatTakesNoColumn) {
  Findings findings;
  findings.add(Severity::WARNING, origin("argument 1", "\tA0\t~", 0, 1), 4, "tab");
  findings.add(Severity::NOTE, origin("t.xcl:3", "\xC3\xA9 D0", 1, 1), 3, "utf-8");
  findings.add(Severity::ERROR, origin("t.xcl:4", "A0\x01\x7F" "D0", 2, 1), 4, "control");
  EXPECT_EQ(printed(findings),
            "argument 1:5: warning: tab\n"
            "\tA0\t~\n"
            "\t  \t^\n"
            "t.xcl:3:4: note: utf-8\n"
            "\xC3\xA9 D0\n"
            "  ^\n"  // the two bytes of one character take one column
            "t.xcl:4:5: error: control\n"
            "A0??D0\n"  // a control byte would move the cursor
            "    ^\n");
}

TEST(Finding, OrderedByArgumentThenColumnThenAddingPlacelessLast) {
  Findings findings;
  findings.add(Severity::ERROR, "placeless");
  findings.add(Severity::WARNING, origin("argument 2", "xy", 2, 1), 1, "second, column 2");
  findings.add(Severity::WARNING, origin("argument 2", "xy", 2, 1), 0, "second, column 1");
  findings.add(Severity::NOTE, origin("argument 1", "ab", 0, 1), 1, "first, b");
  findings.add(Severity::NOTE, origin("argument 1", "ab", 0, 1), 1, "first, b again");
  // A piece of a cut line sorts with its line: its order is the line's
  // first piece, 1 here, though the piece itself is argument 2.
  findings.add(Severity::WARNING, origin("t.xcl:1", "l", 1, 256), 0, "cut piece");
  EXPECT_EQ(printed(findings),
            "argument 1:2: note: first, b\nab\n ^\n"
            "argument 1:2: note: first, b again\nab\n ^\n"
            "t.xcl:1:256: warning: cut piece\nl\n ^\n"  // padding stops at the line's end
            "argument 2:1: warning: second, column 1\nxy\n^\n"
            "argument 2:2: warning: second, column 2\nxy\n ^\n"
            "fusemill-check: error: placeless\n");
  const FindingCounts& counts = findings.counts();
  EXPECT_EQ(counts.errors, 1u);
  EXPECT_EQ(counts.warnings, 3u);
  EXPECT_EQ(counts.notes, 2u);
  std::ostringstream line;
  line << counts;
  EXPECT_EQ(line.str(), "1 error, 3 warnings, 2 notes");
}

// A line of more than 100 bytes is shown as a window of at most 100 columns
// around the column, "..." where it is cut; the caret stays under the column.
TEST(Finding, LongLineIsShownAsAWindowAroundTheColumn) {
  std::string line;
  for (int k = 0; k < 300; ++k) line += static_cast<char>('a' + k % 26);
  const std::string accented = std::string(60, 'x') + "\xC3\xA9" + std::string(96, 'y');
  struct Case {
    const char* why;
    std::string shown;
    std::size_t column;
    std::string excerpt;  // the shown line as printed
    std::size_t caret;    // blanks before the caret
  } cases[] = {
      {"100 bytes: whole", line.substr(0, 100), 100, line.substr(0, 100), 99},
      {"near the start: cut after", line, 48, line.substr(0, 97) + "...", 47},
      {"in the middle: cut on both sides", line, 150, "..." + line.substr(102, 94) + "...", 50},
      {"near the end: cut before", line, 260, "..." + line.substr(203), 59},
      {"past the end: the caret after the last byte", line, 301, "..." + line.substr(203), 100},
      {"a cut never splits a character", accented, 120, "..." + std::string(96, 'y'), 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Findings findings;
    findings.add(Severity::WARNING, origin("argument 1", c.shown.c_str(), 0, 1), c.column - 1, "w");
    const std::string head = "argument 1:" + std::to_string(c.column) + ": warning: w\n";
    EXPECT_EQ(printed(findings), head + c.excerpt + "\n" + std::string(c.caret, ' ') + "^\n");
  }
}

// Of one argument or line the first 50 findings by column are shown, then
// one note with the number of the others; the counts keep every one.
TEST(Finding, AfterFiftyFindingsInOneArgumentANoteCountsTheRest) {
  Findings findings;
  const ArgOrigin argument = origin("argument 1", "A0 ~~~~", 0, 1);
  ArgOrigin line = origin("t.xcl:2", "D0", 1, 1);
  line.from_file = true;
  // Added last column first: the ones shown must still be the first columns.
  for (std::size_t k = 60; k-- > 0;) {
    findings.add(k % 2 ? Severity::WARNING : Severity::ERROR, argument, k, std::to_string(k));
  }
  for (std::size_t k = 0; k < 51; ++k) findings.add(Severity::NOTE, line, 1, "n");
  const std::string out = printed(findings);
  EXPECT_NE(out.find("argument 1:50: warning: 49\n"), std::string::npos);
  EXPECT_EQ(out.find("argument 1:51: error: 50\n"), std::string::npos);
  EXPECT_NE(out.find("argument 1:50: warning: 49\nA0 ~~~~\n" + std::string(7, ' ') +
                     "^\nargument 1: note: 10 more findings in this argument are left out (5 "
                     "errors, 5 warnings, 0 notes)\n"),
            std::string::npos);
  EXPECT_NE(out.find("t.xcl:2: note: 1 more finding in this line is left out (0 errors, 0 "
                     "warnings, 1 note)\n"),
            std::string::npos);
  EXPECT_EQ(findings.counts().errors, 30u);
  EXPECT_EQ(findings.counts().warnings, 30u);
  EXPECT_EQ(findings.counts().notes, 51u);
  // Without the notes (-q) the line's notes are neither shown nor counted
  // as left out; the argument's count stays.
  std::ostringstream quiet;
  findings.print(quiet, false);
  EXPECT_EQ(quiet.str().find("t.xcl:2"), std::string::npos);
  EXPECT_NE(quiet.str().find("argument 1: note: 10 more findings"), std::string::npos);
}

TEST(Finding, AfterFiftyFindingsInOneFileANoteCountsTheRest) {
  Findings findings;
  std::vector<ArgOrigin> lines;
  for (std::size_t k = 0; k < 70; ++k) {
    lines.push_back(origin(("v.vec:" + std::to_string(k + 1)).c_str(), "x", 10 + k, 1));
    lines.back().from_file = true;
  }
  // A later line's finding is added first, and every line a note too: the
  // notes are capped apart, and a line kept takes all of its own.
  findings.add(Severity::ERROR, lines[60], 0, "late");
  for (std::size_t k = 0; k < 70; ++k) findings.add(Severity::WARNING, lines[k], 0, "w");
  for (std::size_t k = 0; k < 70; ++k) findings.add(Severity::NOTE, lines[k], 0, "n");
  findings.add(Severity::ERROR, lines[60], 0, "again");
  ArgOrigin other = origin("argument 1", "A0", 5, 1);
  findings.add(Severity::WARNING, other, 0, "argument");
  EXPECT_EQ(findings.counts().errors, 2u);
  EXPECT_EQ(findings.counts().warnings, 71u);
  EXPECT_EQ(findings.counts().notes, 70u);
  const std::string out = printed(findings);
  // The argument stands before the file, whose first 50 findings are shown
  // (the first 25 lines, a warning and a note each), then its note.
  EXPECT_EQ(out.find("argument 1:1: warning: argument\n"), 0u);
  EXPECT_NE(out.find("v.vec:25:1: note: n\n"), std::string::npos);
  EXPECT_EQ(out.find("v.vec:26:"), std::string::npos);
  EXPECT_EQ(out.find("late"), std::string::npos);
  const std::string note =
      "v.vec: note: 92 more findings in this file are left out (2 errors, 45 warnings, 45 "
      "notes)\n";
  ASSERT_GE(out.size(), note.size());
  EXPECT_EQ(out.substr(out.size() - note.size()), note);
  // Without the notes, the warnings fill the 50 (the 50th line 61's first)
  // and the notes aren't counted.
  std::ostringstream quiet;
  findings.print(quiet, false);
  EXPECT_NE(quiet.str().find("v.vec:49:1: warning: w\n"), std::string::npos);
  EXPECT_EQ(quiet.str().find("note: n"), std::string::npos);
  EXPECT_NE(quiet.str().find("v.vec:61:1: error: late\n"), std::string::npos);
  EXPECT_NE(quiet.str().find("v.vec: note: 22 more findings in this file are left out (1 error, "
                             "21 warnings, 0 notes)\n"),
            std::string::npos);
}

TEST(Finding, ExitCodeByCounts) {
  struct Case {
    std::size_t errors, warnings, notes, unreadable;
    int code;
  } cases[] = {
      {0, 0, 0, 0, 0}, {0, 0, 5, 0, 0},  // notes alone pass
      {0, 1, 0, 0, 1}, {1, 0, 0, 0, 1},
      {1, 1, 1, 1, 2}, {0, 0, 0, 1, 2},  // an unreadable file wins
  };
  for (const Case& c : cases) {
    FindingCounts counts;
    counts.errors = c.errors;
    counts.warnings = c.warnings;
    counts.notes = c.notes;
    counts.unreadable = c.unreadable;
    EXPECT_EQ(check_exit_code(counts), c.code);
  }
}

TEST(Finding, QuotedEscapesWhatIsNotPrintable) {
  EXPECT_EQ(quoted("A~\t\xEF"), "\"A~\\x09\\xEF\"");
}

TEST(CheckSwitches, OnlyTheOptionCharacterAndSwitchLetters) {
  EXPECT_TRUE(is_check_switch("-q"));
  EXPECT_TRUE(is_check_switch("-qqq"));
  EXPECT_FALSE(is_check_switch("-"));
  EXPECT_FALSE(is_check_switch("-qi"));      // fusemill's, and unrecognised there
  EXPECT_FALSE(is_check_switch(" -q"));      // leading blanks make it fusemill's
  EXPECT_FALSE(is_check_switch("-q "));
  EXPECT_FALSE(is_check_switch("q"));
  const char* argv[] = {"fusemill-check", "A0D0", "-qq", "-iout.hex"};
  EXPECT_TRUE(read_check_switches(4, argv).quiet);
  const char* plain[] = {"fusemill-check", "A0D0", "-qiout.hex"};
  EXPECT_FALSE(read_check_switches(3, plain).quiet);
}

}  // namespace
