// file_finding.h - one finding about a file read (a read-back, a dump, a table), and its line.
#ifndef FUSEMILL_DIAGNOSTIC_FILE_FINDING_H
#define FUSEMILL_DIAGNOSTIC_FILE_FINDING_H

#include <cstdint>
#include <ostream>

#include "diagnostic/diagnostic.h"
#include "support/list.h"
#include "support/string.h"

/// What was found in a file that was read, and where in it: `line` and
/// `column` count from 1; 0 means the finding has no line (the file as a
/// whole) or no column. A finding with a column shows the line as read.
struct FileFinding {
  Severity severity;
  std::uint32_t line;
  std::uint32_t column;
  String text;
  String shown;  ///< the line without its line end, where there is a column
  std::uint32_t shown_from = 1;  ///< the column of the line where `shown` starts
};

/// Appends a finding; the texts are copied.
void add_finding(List<FileFinding>& findings, Severity severity, std::uint32_t line,
                 const char* text);
/// `shown` holds the line from its column `shown_from`: the blanks before
/// it were dropped, and it is shown cut there.
void add_finding(List<FileFinding>& findings, Severity severity, std::uint32_t line,
                 std::uint32_t column, const char* shown, const char* text,
                 std::uint32_t shown_from = 1);

/// Writes the finding with the one formatter of findings: "FILE:LINE:COL:
/// SEVERITY: TEXT" and the line with a caret under the column, or
/// "FILE:LINE: SEVERITY: TEXT" or "FILE: SEVERITY: TEXT" alone where there
/// is no column or no line.
void print_finding(std::ostream& out, const char* file, const FileFinding& finding);

/// Adds the findings to the counts by their severity.
void count_findings(const List<FileFinding>& findings, FindingCounts& counts);

#endif
