// finding.cc - formatting, ordering and counting of findings.
#include "check/finding.h"

#include "support/hex_digits.h"
#include "support/list_sort.h"

namespace {

void plural(std::ostream& out, std::size_t count, const char* word) {
  out << count << ' ' << word << (count == 1 ? "" : "s");
}

}  // namespace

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
  if (counts.unreadable > 0) return 2;
  if (counts.errors > 0 || counts.warnings > 0) return 1;
  return 0;
}

std::ostream& operator<<(std::ostream& out, const FindingCounts& counts) {
  plural(out, counts.errors, "error");
  out << ", ";
  plural(out, counts.warnings, "warning");
  out << ", ";
  plural(out, counts.notes, "note");
  return out;
}

void Findings::add(Severity severity, const ArgOrigin& origin, std::size_t offset,
                   const std::string& text) {
  place(severity, origin, offset, text, false);
}

void Findings::add_leading(Severity severity, const ArgOrigin& origin, std::size_t offset,
                           const std::string& text) {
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
  Finding finding;
  finding.severity = severity;
  finding.text = String(text.c_str());
  finding.where = origin.where;
  finding.shown = origin.shown;
  finding.order = origin.order;
  finding.column = origin.column + offset;
  finding.leads = leads;
  finding.sequence = added_++;
  counts_.count(severity);
  Group& group = groups_[origin.order];
  if (group.where.is_null()) {
    group.where = origin.where;
    group.from_file = origin.from_file;
  }
  const int kind = severity == Severity::NOTE ? 1 : 0;
  List<Finding>& kept = group.kept[kind];
  if (group.kept_count[kind] < MAX_SHOWN_FINDINGS) {
    kept.append(finding);
    ++group.kept_count[kind];
    return;
  }
  ListNode<Finding>* last = kept.head();
  for (ListNode<Finding>* node = last; node; node = node->next) {
    if (last->element < node->element) last = node;
  }
  if (!(finding < last->element)) {
    group.left_out.count(severity);
    return;
  }
  group.left_out.count(last->element.severity);
  last->element = finding;
}

void Findings::print_group(std::ostream& out, Group& group, bool notes) {
  List<Finding> shown = group.kept[0];
  if (notes) {
    for (ListNode<Finding>* node = group.kept[1].head(); node; node = node->next)
      shown.append(node->element);
  }
  sort(shown);
  FindingCounts left = group.left_out;
  if (!notes) left.notes = 0;
  std::size_t written = 0;
  for (ListNode<Finding>* node = shown.head(); node; node = node->next) {
    if (written++ < MAX_SHOWN_FINDINGS) {
      out << node->element;
    } else {
      left.count(node->element.severity);
    }
  }
  const std::size_t count = left.errors + left.warnings + left.notes;
  if (count == 0) return;
  out << group.where << ": note: " << count << (count == 1 ? " more finding" : " more findings")
      << " in this " << (group.from_file ? "line" : "argument") << (count == 1 ? " is" : " are")
      << " left out (" << left << ")\n";
}

void Findings::print(std::ostream& out, bool notes) {
  for (std::map<std::size_t, Group>::iterator it = groups_.begin(); it != groups_.end(); ++it) {
    print_group(out, it->second, notes);
  }
  for (ListNode<Finding>* node = placeless_.head(); node; node = node->next) {
    if (notes || node->element.severity != Severity::NOTE) out << node->element;
  }
}

std::string quoted(const char* text, std::size_t length) {
  std::string out = "\"";
  for (std::size_t i = 0; i < length; ++i) {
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
