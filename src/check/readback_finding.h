// readback_finding.h - one finding about a read-back file, and its line.
#ifndef FUSEMILL_CHECK_READBACK_FINDING_H
#define FUSEMILL_CHECK_READBACK_FINDING_H

#include <cstdint>
#include <ostream>

#include "support/list.h"
#include "support/string.h"

/// How much a finding weighs: an error or a warning fails the check, a note
/// only informs.
enum ReadbackSeverity : std::uint8_t { READBACK_ERROR, READBACK_WARNING, READBACK_NOTE };

/// What was found, and where in the file: `line` and `column` count from 1;
/// 0 means the finding has no line (the file as a whole) or no column.
struct ReadbackFinding {
  ReadbackSeverity severity;
  std::uint32_t line;
  std::uint32_t column;
  String text;
};

/// Appends a finding; the text is copied.
void add_finding(List<ReadbackFinding>& findings, ReadbackSeverity severity, std::uint32_t line,
                 std::uint32_t column, const char* text);

/// Writes "FILE:LINE:COL: SEVERITY: TEXT" and a line feed, leaving out the
/// line and the column where they are 0.
void print_finding(std::ostream& out, const char* file, const ReadbackFinding& finding);

/// The number of findings of that severity.
std::size_t count_severity(const List<ReadbackFinding>& findings, ReadbackSeverity severity);

#endif
