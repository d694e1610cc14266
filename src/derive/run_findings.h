// run_findings.h - fusemill-derive's findings of the run itself, at no place in a file.
#ifndef FUSEMILL_DERIVE_RUN_FINDINGS_H
#define FUSEMILL_DERIVE_RUN_FINDINGS_H

#include <ostream>
#include <string>

#include "diagnostic/diagnostic.h"

/// Writes "fusemill-derive: SEVERITY: TEXT" to `err`, not counted.
void say(std::ostream& err, Severity severity, const std::string& text);

/// The same, and counts it in `counts`.
void say(std::ostream& err, Severity severity, const std::string& text, FindingCounts& counts);

#endif
