// diagnostic.cc - writing a finding at its place, and counting severities.
#include "dump/diagnostic.h"

namespace {

bool shown_as_is(unsigned char byte) { return byte == '\t' || (byte >= 0x20 && byte != 0x7F); }

// The line as written; a control byte would move the terminal's cursor, so
// it shows as "?" and keeps its one column.
void write_shown(std::ostream& out, const char* text) {
  for (const char* p = text; *p; ++p)
    out << (shown_as_is(static_cast<unsigned char>(*p)) ? *p : '?');
  out << '\n';
}

// Blanks up to the column, a tab where the line has one; the bytes that a
// terminal draws in no column of their own (UTF-8 continuation bytes, a
// byte-order mark) add none.
void write_caret(std::ostream& out, const char* text, std::size_t column) {
  const bool mark = text[0] == '\xEF' && text[1] == '\xBB' && text[2] == '\xBF';
  for (std::size_t i = 0; i + 1 < column && text[i]; ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (mark && i < 3) continue;
    if (byte >= 0x80 && byte < 0xC0) continue;
    out << (byte == '\t' ? '\t' : ' ');
  }
  out << "^\n";
}

}  // namespace

const char* severity_name(Severity severity) {
  switch (severity) {
    case Severity::ERROR:
      return "error";
    case Severity::WARNING:
      return "warning";
    case Severity::NOTE:
      break;
  }
  return "note";
}

void FindingCounts::count(Severity severity) {
  switch (severity) {
    case Severity::ERROR:
      ++errors;
      break;
    case Severity::WARNING:
      ++warnings;
      break;
    case Severity::NOTE:
      ++notes;
      break;
  }
}

void write_diagnostic(std::ostream& out, const char* where, std::size_t column, const char* shown,
                      Severity severity, const char* text) {
  // A text whose copy found no memory is null: written as nothing.
  if (!where) where = "";
  if (!text) text = "";
  if (!shown) shown = "";
  if (column == 0) {
    // A place with no column (a whole file, or a line of a read-back): no
    // line to show under it.
    out << where << ": " << severity_name(severity) << ": " << text << '\n';
    return;
  }
  out << where << ':' << column << ": " << severity_name(severity) << ": " << text << '\n';
  write_shown(out, shown);
  write_caret(out, shown, column);
}
