// readback_finding.cc - building, printing and counting read-back findings.
#include "dump/readback_finding.h"

#include <sstream>

// Builds findings in the caller's list and later turns them into output. Both add_finding
// overloads append one; print_finding formats one through write_diagnostic, and count_findings
// adds up their severities without changing the list.
void add_finding(List<ReadbackFinding>& findings, Severity severity, std::uint32_t line,
                 const char* text) {
  findings.append(ReadbackFinding{severity, line, 0, String(text), String()});
}

void add_finding(List<ReadbackFinding>& findings, Severity severity, std::uint32_t line,
                 std::uint32_t column, const char* shown, const char* text,
                 std::uint32_t shown_from) {
  findings.append(ReadbackFinding{severity, line, column, String(text), String(shown), shown_from});
}

void print_finding(std::ostream& out, const char* file, const ReadbackFinding& finding) {
  std::ostringstream where;
  where << printable_name(file);
  if (finding.line != 0) where << ':' << finding.line;
  // The caret form needs a line, a column and a shown text together; if one is missing, column 0
  // and an empty text are passed, so a stray column never prints without its line.
  const bool column = finding.line != 0 && finding.column != 0 && !finding.shown.is_null();
  write_diagnostic(out, where.str().c_str(), column ? finding.column : 0,
                   column ? finding.shown.text() : "", finding.severity, finding.text.text(),
                   finding.shown_from);
}

void count_findings(const List<ReadbackFinding>& findings, FindingCounts& counts) {
  for (ListNode<ReadbackFinding>* node = findings.head(); node; node = node->next) {
    counts.count(node->element.severity);
  }
}
