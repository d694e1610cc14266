// finding.cc - formatting, ordering and counting of findings.
#include "check/finding.h"

#include "support/hex_digits.h"
#include "support/list_sort.h"

// Collects findings while a check runs, caps how many are kept, and writes them sorted. A finding
// with a place goes through place(), which counts it, then applies its file's cap and its group's;
// one without a place goes to a list printed last. print() walks the groups by order, and
// print_group() merges, sorts and caps again. The sort order here decides what is kept as well as
// what is written first, and added_ numbers the findings so that no two kept ones tie.
bool operator<(const Finding& a, const Finding& b) {
  const bool a_placed = !a.where.is_null();
  const bool b_placed = !b.where.is_null();
  if (a_placed != b_placed) return a_placed;
  if (a.order != b.order) return a.order < b.order;
  if (a.leads != b.leads) return a.leads;
  if (a.column != b.column) return a.column < b.column;
  return a.sequence < b.sequence;
}

std::ostream& operator<<(std::ostream& out, const Finding& finding) {
  if (finding.where.is_null()) {
    write_program_diagnostic(out, "fusemill-check", finding.severity, finding.text.text());
    return out;
  }
  write_diagnostic(out, finding.where.text(), finding.column, finding.shown.text(), finding.severity,
                   finding.text.text());
  return out;
}

int check_exit_code(const FindingCounts& counts) {
  // Unreadable files outrank errors: one such file and ten errors still give 2. Notes never change
  // the code.
  if (counts.unreadable > 0) return 2;
  if (counts.errors > 0 || counts.warnings > 0) return 1;
  return 0;
}

void Findings::add(Severity severity, const ArgOrigin& origin, std::size_t offset,
                   const std::string& text) {
  place(severity, origin, offset, text, false);
}

void Findings::add_leading(Severity severity, const ArgOrigin& origin, std::size_t offset,
                           const std::string& text) {
  // Leading findings sort ahead of any column, so in a full group this one can also push out an
  // ordinary finding.
  place(severity, origin, offset, text, true);
}

void Findings::add(Severity severity, const std::string& text) {
  Finding finding;
  finding.severity = severity;
  finding.text = String(text.c_str());
  finding.sequence = added_++;
  counts_.count(severity);
  placeless_.append(finding);
}

// Keeps the finding among the first MAX_SHOWN_FINDINGS of its kind in its
// group, in the order they are written; the one that falls out of them is
// counted as left out.
void Findings::place(Severity severity, const ArgOrigin& origin, std::size_t offset,
                     const std::string& text, bool leads) {
  // Counted before a cap can drop the finding, so the counts and the exit code don't depend on
  // what is kept.
  counts_.count(severity);
  const int kind = severity == Severity::NOTE ? 1 : 0;
  // A file's lines are capped as a whole too: a file of millions of bad
  // lines is told by its first findings and a count of the rest, and what
  // is left out costs no memory.
  const std::string* file = nullptr;
  if (origin.from_file) {
    const std::string where = origin.where.text();
    // Cuts at the last colon, so a name that has colons stays whole: "a:b.txt:12" gives "a:b.txt".
    const std::size_t colon = where.rfind(':');
    const std::map<std::string, FileTally>::iterator entry =
        files_.emplace(where.substr(0, colon == std::string::npos ? where.size() : colon),
                       FileTally())
            .first;
    FileTally& tally = entry->second;
    // A line already kept takes its own cap, by column; a new line only
    // while the file holds fewer than its cap.
    if (tally.kept[kind] >= MAX_SHOWN_FINDINGS && groups_.find(origin.order) == groups_.end()) {
      tally.left_out.count(severity);
      return;
    }
    ++tally.kept[kind];
    if (origin.order > tally.last_order) tally.last_order = origin.order;
    // Map nodes don't move, so this pointer to the key stays valid while other files are added.
    file = &entry->first;
  }
  Finding finding;
  finding.severity = severity;
  finding.text = String(text.c_str());
  finding.where = origin.where;
  finding.shown = origin.shown;
  finding.order = origin.order;
  finding.column = origin.column + offset;
  finding.leads = leads;
  finding.sequence = added_++;
  Group& group = groups_[origin.order];
  if (group.where.is_null()) {
    group.where = origin.where;
    group.from_file = origin.from_file;
    group.file = file;
  }
  List<Finding>& kept = group.kept[kind];
  if (group.kept_count[kind] < MAX_SHOWN_FINDINGS) {
    kept.append(finding);
    ++group.kept_count[kind];
    return;
  }
  // The group is full and its list isn't sorted, so look for the kept finding that sorts last.
  ListNode<Finding>* last = kept.head();
  for (ListNode<Finding>* node = last; node; node = node->next) {
    if (last->element < node->element) last = node;
  }
  // With the last kept one at column 90, a new one at column 40 replaces it; a new one also at
  // column 90 has a later sequence, so it is dropped.
  if (!(finding < last->element)) {
    group.left_out.count(severity);
    return;
  }
  // Errors and warnings share a list, so the one pushed out is counted by its own severity, not
  // the newcomer's.
  group.left_out.count(last->element.severity);
  last->element = finding;
}

void Findings::print_group(std::ostream& out, std::size_t order, Group& group, bool notes) {
  List<Finding> shown = group.kept[0];
  if (notes) {
    for (ListNode<Finding>* node = group.kept[1].head(); node; node = node->next)
      shown.append(node->element);
  }
  sort(shown);
  FindingCounts left = group.left_out;
  if (!notes) left.notes = 0;
  FileTally* file = group.file ? &files_[*group.file] : nullptr;
  std::size_t written = 0;
  for (ListNode<Finding>* node = shown.head(); node; node = node->next) {
    // Each kind may have filled its own cap, so the merged list can hold twice the limit. The
    // line's cap is tested before the file's, so a finding left out is counted in one of them, not
    // in both.
    if (written++ >= MAX_SHOWN_FINDINGS) {
      left.count(node->element.severity);
    } else if (file && file->shown >= MAX_SHOWN_FINDINGS) {
      file->cut.count(node->element.severity);
    } else {
      out << node->element;
      if (file) ++file->shown;
    }
  }
  write_left_out(out, group.where.text(), group.from_file ? "line" : "argument", left);
  // The file's own note follows its last line's.
  if (!file || order != file->last_order) return;
  // Joins those cut while printing to those refused when added. Without notes, none reached the
  // cut.
  FindingCounts file_left = file->cut;
  file_left.errors += file->left_out.errors;
  file_left.warnings += file->left_out.warnings;
  if (notes) file_left.notes += file->left_out.notes;
  write_left_out(out, group.file->c_str(), "file", file_left);
}

void Findings::print(std::ostream& out, bool notes) {
  // Clears what an earlier print left; otherwise a second call would find the file's cap already
  // used up.
  for (std::map<std::string, FileTally>::iterator it = files_.begin(); it != files_.end(); ++it) {
    it->second.shown = 0;
    it->second.cut = FindingCounts();
  }
  for (std::map<std::size_t, Group>::iterator it = groups_.begin(); it != groups_.end(); ++it) {
    print_group(out, it->first, it->second, notes);
  }
  for (ListNode<Finding>* node = placeless_.head(); node; node = node->next) {
    if (notes || node->element.severity != Severity::NOTE) out << node->element;
  }
}

std::string quoted(const char* text, std::size_t length) {
  std::string out = "\"";
  for (std::size_t i = 0; i < length; ++i) {
    // Made unsigned so that bytes from 0x80 up don't turn negative where char is signed. A tab
    // comes out as \x09.
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      out += static_cast<char>(byte);
      continue;
    }
    char digits[2];
    out += "\\x";
    out.append(digits, put_hex(digits, byte, 2));
  }
  return out + "\"";
}
