// file_finding.cc - building, printing and counting the findings of a file read.
#include "diagnostic/file_finding.h"

#include <sstream>

// Findings are built as list elements, then either printed through the shared diagnostic formatter
// or tallied by severity. Column 0 is the mark, from building through to printing, of a finding
// that has no source line to show.
void add_finding(List<FileFinding>& findings, Severity severity, std::uint32_t line,
                 const char* text) {
  findings.append(FileFinding{severity, line, 0, String(text), String()});
}

void add_finding(List<FileFinding>& findings, Severity severity, std::uint32_t line,
                 std::uint32_t column, const char* shown, const char* text,
                 std::uint32_t shown_from) {
  findings.append(FileFinding{severity, line, column, String(text), String(shown), shown_from});
}

void print_finding(std::ostream& out, const char* file, const FileFinding& finding) {
  std::ostringstream where;
  where << printable_name(file);
  if (finding.line != 0) where << ':' << finding.line;
  // A column counts just when there is also a line number and a shown text that isn't null.
  // Otherwise 0 goes to the formatter, which then writes the message alone, without excerpt or
  // caret.
  const bool column = finding.line != 0 && finding.column != 0 && !finding.shown.is_null();
  write_diagnostic(out, where.str().c_str(), column ? finding.column : 0,
                   column ? finding.shown.text() : "", finding.severity, finding.text.text(),
                   finding.shown_from);
}

void count_findings(const List<FileFinding>& findings, FindingCounts& counts) {
  for (ListNode<FileFinding>* node = findings.head(); node; node = node->next) {
    counts.count(node->element.severity);
  }
}
