// readback_finding.cc - building, printing and counting read-back findings.
#include "check/readback_finding.h"

namespace {

// Findings are collected in a list in the order they are added, printed one to a line, and counted
// by walking the whole list, as no totals are kept beside it.
const char* severity_word(ReadbackSeverity severity) {
  switch (severity) {
    case READBACK_ERROR:
      return "error";
    case READBACK_WARNING:
      return "warning";
    case READBACK_NOTE:
      break;
  }
  return "note";
}

}  // namespace

void add_finding(List<ReadbackFinding>& findings, ReadbackSeverity severity, std::uint32_t line,
                 std::uint32_t column, const char* text) {
  findings.append(ReadbackFinding{severity, line, column, String(text)});
}

void print_finding(std::ostream& out, const char* file, const ReadbackFinding& finding) {
  out << file;
  // Decimal whatever an earlier record print left on the stream.
  out << std::dec;
  if (finding.line != 0) out << ':' << finding.line;
  if (finding.line != 0 && finding.column != 0) out << ':' << finding.column;
  out << ": " << severity_word(finding.severity) << ": " << finding.text << '\n';
}

std::size_t count_severity(const List<ReadbackFinding>& findings, ReadbackSeverity severity) {
  std::size_t n = 0;
  for (ListNode<ReadbackFinding>* node = findings.head(); node; node = node->next) {
    if (node->element.severity == severity) ++n;
  }
  return n;
}
