// finding.h - the checker's findings: one format, counts by severity, exit code.
#ifndef FUSEMILL_CHECK_FINDING_H
#define FUSEMILL_CHECK_FINDING_H

#include <cstddef>
#include <map>
#include <ostream>
#include <string>

#include "check/origin.h"
#include "dump/diagnostic.h"
#include "support/list.h"
#include "support/string.h"

/// One finding: a severity and a text, at a column of an argument's origin,
/// or at no place at all.
struct Finding {
  Severity severity = Severity::NOTE;
  String text;
  String where;                 ///< null for a finding that has no place
  const char* shown = nullptr;  ///< the argument or line, kept once by the Findings
  std::size_t order = 0;
  std::size_t column = 0;
  std::size_t sequence = 0;  ///< the order of adding, so that ties keep it
  bool leads = false;        ///< explains the others of its line: written first of them
};

/// Sorts by argument, then the one that leads its line, then column, then
/// the order of adding; findings with no place come last.
bool operator<(const Finding& a, const Finding& b);

/// Writes "WHERE:COL: SEVERITY: TEXT", then the argument or line as written
/// and a caret under the column; "WHERE: SEVERITY: TEXT" alone for a place
/// without a column (column 0); "fusemill-check: SEVERITY: TEXT" alone for
/// a finding without a place. The one formatter of every finding.
std::ostream& operator<<(std::ostream& out, const Finding& finding);

/// The exit code the counts decide: 2 when a file couldn't be read, else 1
/// when there is an error or a warning, else 0.
int check_exit_code(const FindingCounts& counts);

/// Writes "N errors, N warnings, N notes" with their singular forms.
std::ostream& operator<<(std::ostream& out, const FindingCounts& counts);

/// The findings of one check, kept until they are printed in order. The
/// text shown for an argument is kept once, however many findings it has:
/// an argument of 128 KiB may carry tens of thousands.
class Findings {
 public:
  Findings() {}
  Findings(const Findings&) = delete;
  Findings& operator=(const Findings&) = delete;

  /// A finding at byte `offset` of the argument whose origin is given.
  void add(Severity severity, const ArgOrigin& origin, std::size_t offset, const std::string& text);
  /// The same, written before every other finding of its argument or line,
  /// whatever their columns: it explains them (a line cut in two).
  void add_leading(Severity severity, const ArgOrigin& origin, std::size_t offset,
                   const std::string& text);
  /// A finding with no place.
  void add(Severity severity, const std::string& text);
  /// Counts a file that couldn't be read (its finding is added apart).
  void count_unreadable() { ++counts_.unreadable; }

  const FindingCounts& counts() const { return counts_; }
  /// Writes every finding, sorted, one after the other; without `notes`
  /// (-q), the notes are left out, though still counted.
  void print(std::ostream& out, bool notes = true);

 private:
  void keep(Finding& finding);
  const char* shown_text(const ArgOrigin& origin);

  List<Finding> list_;
  List<String> shown_;  // one text per argument or line with findings
  std::map<std::size_t, const char*> shown_by_order_;  // an origin's order fixes its text
  FindingCounts counts_;
  std::size_t added_ = 0;
};

/// The text quoted for a message: between double quotes, with every byte
/// that isn't printable ASCII written as \xNN.
std::string quoted(const char* text, std::size_t length);
inline std::string quoted(const std::string& text) { return quoted(text.data(), text.size()); }

#endif
