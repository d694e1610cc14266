// diagnostic.h - severities, their counts and the one format of a finding, for every program.
#ifndef FUSEMILL_DIAGNOSTIC_DIAGNOSTIC_H
#define FUSEMILL_DIAGNOSTIC_DIAGNOSTIC_H

#include <cstddef>
#include <ostream>
#include <string>

enum class Severity {
  ERROR,    ///< the input can't be used as it is
  WARNING,  ///< it can be used, but the result is probably not what was meant
  NOTE,
};

/// "error", "warning" or "note".
const char* severity_name(Severity severity);

/// How many findings of each severity, and how many files couldn't be read.
struct FindingCounts {
  std::size_t errors = 0;
  std::size_t warnings = 0;
  std::size_t notes = 0;
  std::size_t unreadable = 0;

  /// Counts one finding of the severity.
  void count(Severity severity);
  /// Every finding counted, of all three severities.
  std::size_t findings() const { return errors + warnings + notes; }
};

/// Writes "N errors, N warnings, N notes" with their singular forms.
std::ostream& operator<<(std::ostream& out, const FindingCounts& counts);

/// Findings shown of one argument, one line or one file; the rest of it are
/// counted, so that output and memory stay in proportion to the input
/// however many findings it holds.
const std::size_t MAX_SHOWN_FINDINGS = 50;

/// Writes the note that stands for the findings of a place that are left
/// out, "WHERE: note: N more findings in this PLACE are left out (COUNTS)"
/// ("1 more finding ... is"); nothing when `left` counts none.
void write_left_out(std::ostream& out, const char* where, const char* place,
                    const FindingCounts& left);

/// Writes "WHERE:COL: SEVERITY: TEXT" (TEXT as printable_name writes it, since
/// it may quote the user's bytes), then `shown` (the argument or line as
/// written, a control byte as "?") and a caret under the column; a line of
/// more than 100 bytes is shown as a window of at most 100 columns around
/// the column, with "..." where it is cut; "WHERE:
/// SEVERITY: TEXT" alone for column 0. Every finding of a place is written
/// through here; a null text is written as nothing.
/// `shown_from` is the column of the line where `shown` starts: a line
/// shown from a later column is shown cut before it.
void write_diagnostic(std::ostream& out, const char* where, std::size_t column, const char* shown,
                      Severity severity, const char* text, std::size_t shown_from = 1);

/// Writes "PROGRAM: SEVERITY: TEXT", a finding of the run itself, at no
/// place in an argument or a file; the text as printable_name shows a name.
void write_program_diagnostic(std::ostream& out, const char* program, Severity severity,
                              const char* text);

/// "can't read the file: REASON", the system's reason where there is one
/// ("No such file or directory"); "can't read the file" alone where
/// `reason` is null or empty.
std::string unreadable_file(const char* reason);

/// A file name as it may be printed: every byte below 0x20 and 0x7F as
/// \xNN (uppercase digits), so that no name moves the terminal's cursor or
/// changes its colours; every other byte as it is.
std::string printable_name(const char* name);

#endif
