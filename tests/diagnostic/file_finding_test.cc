// file_finding_test.cc - a finding in a file written at its place, and the run's own findings.
#include "diagnostic/file_finding.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

TEST(FileFinding, WrittenAtAsMuchPlaceAsItHas) {
  List<FileFinding> findings;
  add_finding(findings, Severity::ERROR, 3, 5, "S1 0003", "bad digit");
  add_finding(findings, Severity::WARNING, 7, "record past the end");
  add_finding(findings, Severity::NOTE, 0, "the file as a whole");
  // A column with no line shown is written as the line alone: there is
  // nothing to put a caret under.
  findings.append(FileFinding{Severity::NOTE, 9, 4, String("shown nowhere"), String()});
  // The line kept from its column 3: cut there, the caret in its place.
  add_finding(findings, Severity::ERROR, 2, 6, "cdef", "here", 3);
  std::ostringstream out;
  for (ListNode<FileFinding>* node = findings.head(); node; node = node->next)
    print_finding(out, "dump\x1b.s19", node->element);
  EXPECT_EQ(out.str(),
            "dump\\x1B.s19:3:5: error: bad digit\n"
            "S1 0003\n"
            "    ^\n"
            "dump\\x1B.s19:7: warning: record past the end\n"
            "dump\\x1B.s19: note: the file as a whole\n"
            "dump\\x1B.s19:9: note: shown nowhere\n"
            "dump\\x1B.s19:2:6: error: here\n"
            "...cdef\n"
            "      ^\n");
  FindingCounts counts;
  count_findings(findings, counts);
  EXPECT_EQ(counts.errors, 2u);
  EXPECT_EQ(counts.warnings, 1u);
  EXPECT_EQ(counts.notes, 2u);
  EXPECT_EQ(counts.unreadable, 0u);
}

TEST(FileFinding, TheRunsOwnFindingsNameTheProgram) {
  std::ostringstream out;
  write_program_diagnostic(out, "fusemill-derive", Severity::WARNING, "-u beyond the image");
  write_program_diagnostic(out, "fusemill-check", Severity::NOTE, nullptr);
  // A quoted argument's control bytes never reach the terminal raw.
  write_program_diagnostic(out, "fusemill-check", Severity::ERROR, "no chip \"2716\x1b[2J\"");
  EXPECT_EQ(out.str(),
            "fusemill-derive: warning: -u beyond the image\n"
            "fusemill-check: note: \n"
            "fusemill-check: error: no chip \"2716\\x1B[2J\"\n");
}

}  // namespace
