// finding.cc - formatting, ordering and counting of findings.
#include "check/finding.h"

#include <cstdio>

#include "platform/heap.h"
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
    return out << "fusemill-check: " << severity_name(finding.severity) << ": " << finding.text
               << '\n';
  }
  write_diagnostic(out, finding.where.text(), finding.column, finding.shown, finding.severity,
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
  Finding finding;
  finding.severity = severity;
  finding.text = String(text.c_str());
  finding.where = origin.where;
  finding.shown = shown_text(origin);
  finding.order = origin.order;
  finding.column = origin.column + offset;
  keep(finding);
}

void Findings::add_leading(Severity severity, const ArgOrigin& origin, std::size_t offset,
                           const std::string& text) {
  add(severity, origin, offset, text);
  list_.tail()->element.leads = true;
}

void Findings::add(Severity severity, const std::string& text) {
  Finding finding;
  finding.severity = severity;
  finding.text = String(text.c_str());
  keep(finding);
}

// Origins of the same order show the same text: the pieces of one line, or
// one command-line argument.
const char* Findings::shown_text(const ArgOrigin& origin) {
  std::map<std::size_t, const char*>::const_iterator known = shown_by_order_.find(origin.order);
  if (known != shown_by_order_.end()) return known->second;
  const char* text = origin.shown.is_null() ? "" : origin.shown.text();
  List<String>::Node* node = shown_.append(String(text));
  if (!node || node->element.is_null()) heap_exhausted();
  shown_by_order_[origin.order] = node->element.text();
  return node->element.text();
}

void Findings::keep(Finding& finding) {
  finding.sequence = added_++;
  counts_.count(finding.severity);
  list_.append(finding);
}

void Findings::print(std::ostream& out, bool notes) {
  sort(list_);
  for (ListNode<Finding>* node = list_.head(); node; node = node->next) {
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
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(byte));
    out += escape;
  }
  return out + "\"";
}
