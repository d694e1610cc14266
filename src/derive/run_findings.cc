// run_findings.cc - fusemill-derive's findings of the run itself, at no place in a file.
#include "derive/run_findings.h"

void say(std::ostream& err, Severity severity, const std::string& text) {
  write_program_diagnostic(err, "fusemill-derive", severity, text.c_str());
}

void say(std::ostream& err, Severity severity, const std::string& text, FindingCounts& counts) {
  say(err, severity, text);
  counts.count(severity);
}
