// finding.h - the checker's findings: one format, counts by severity, exit code.
#ifndef FUSEMILL_CHECK_FINDING_H
#define FUSEMILL_CHECK_FINDING_H

#include <cstddef>
#include <map>
#include <ostream>
#include <string>

#include "check/origin.h"
#include "diagnostic/diagnostic.h"
#include "support/list.h"
#include "support/string.h"

/// One finding: a severity and a text, at a column of an argument's origin,
/// or at no place at all.
struct Finding {
  Severity severity = Severity::NOTE;
  String text;
  String where;                 ///< null for a finding that has no place
  SharedText shown;             ///< the argument or line, one copy shared with its origin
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

/// The findings of one check, kept until they are printed in order. The
/// text shown for an argument is shared, never copied, however many
/// findings it has; of one argument or line only the first
/// MAX_SHOWN_FINDINGS (by column) of the notes and of the others are kept,
/// the rest counted, so that an argument of 128 KiB with tens of thousands
/// of traps costs memory and output in proportion to its size; of the lines
/// of one file, the lines of its first MAX_SHOWN_FINDINGS findings added of
/// each kind, the rest counted, so that a file of millions of bad lines does
/// too; of those, the first MAX_SHOWN_FINDINGS are shown.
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

  /// Every finding added, those left out included.
  const FindingCounts& counts() const { return counts_; }
  /// Writes the findings, sorted, one after the other; without `notes`
  /// (-q), the notes are left out, though still counted. Of an argument or
  /// line only the first MAX_SHOWN_FINDINGS written are shown, then a note
  /// with the number of the others, "WHERE: note: N more findings in this
  /// line are left out (COUNTS)", which is not counted itself; after a
  /// file's last line shown, "NAME: note: N more findings in this file are
  /// left out (COUNTS)" for those its cap left out.
  void print(std::ostream& out, bool notes = true);

 private:
  // The findings of one argument or line, those of one order: the first of
  // its notes, and of its other findings, apart, so that -q shows as many.
  struct Group {
    List<Finding> kept[2];
    std::size_t kept_count[2] = {0, 0};
    FindingCounts left_out;
    String where;
    bool from_file = false;
    const std::string* file = nullptr;  // a key of files_, for a line of a file
  };
  // The findings of one file's lines, kept and left out.
  struct FileTally {
    std::size_t kept[2] = {0, 0};
    FindingCounts left_out;
    std::size_t last_order = 0;  // the order of its last line with a finding kept
    std::size_t shown = 0;       // while printing: findings of the file written
    FindingCounts cut;           // while printing: those past the file's cap
  };
  void place(Severity severity, const ArgOrigin& origin, std::size_t offset,
             const std::string& text, bool leads);
  void print_group(std::ostream& out, std::size_t order, Group& group, bool notes);

  std::map<std::size_t, Group> groups_;  // by order, the order they are printed in
  std::map<std::string, FileTally> files_;
  List<Finding> placeless_;
  FindingCounts counts_;
  std::size_t added_ = 0;
};

/// The text quoted for a message: between double quotes, with every byte
/// that isn't printable ASCII written as \xNN.
std::string quoted(const char* text, std::size_t length);
inline std::string quoted(const std::string& text) { return quoted(text.data(), text.size()); }

#endif
