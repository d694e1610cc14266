// diagnostic.cc - writing a finding at its place, and counting severities.
#include "diagnostic/diagnostic.h"

#include <string>

#include "support/hex_digits.h"

namespace {

bool shown_as_is(unsigned char byte) { return byte == '\t' || (byte >= 0x20 && byte != 0x7F); }
bool continues_character(char ch) {
  const unsigned char byte = static_cast<unsigned char>(ch);
  return byte >= 0x80 && byte < 0xC0;
}

// A line longer than this is shown as a window of it around the column.
const std::size_t EXCERPT_WIDTH = 100;
const char CUT[] = "...";
const std::size_t CUT_WIDTH = sizeof CUT - 1;

// The bytes [begin, end) of the line that are shown, and whether it is cut
// before and after them.
struct Excerpt {
  std::size_t begin;
  std::size_t end;
  bool cut_before;
  bool cut_after;
};

// At most EXCERPT_WIDTH columns, the marks of the cuts included, with the
// column well inside; a cut never splits a UTF-8 character. A text that is
// itself cut from its line is marked so before it.
Excerpt excerpt_of(const char* text, std::size_t column, bool cut_before) {
  const std::size_t size = std::char_traits<char>::length(text);
  if (size + (cut_before ? CUT_WIDTH : 0) <= EXCERPT_WIDTH) {
    return Excerpt{0, size, cut_before, false};
  }
  const std::size_t at = column - 1 < size ? column - 1 : size;
  const std::size_t lead = (EXCERPT_WIDTH - 2 * CUT_WIDTH) / 2;
  Excerpt excerpt{0, EXCERPT_WIDTH - CUT_WIDTH, false, true};
  if (at > lead || cut_before) {
    excerpt.begin = at > lead ? at - lead : 0;
    excerpt.cut_before = true;
    if (excerpt.begin + EXCERPT_WIDTH - CUT_WIDTH >= size) {
      excerpt.begin = size - (EXCERPT_WIDTH - CUT_WIDTH);
      excerpt.end = size;
      excerpt.cut_after = false;
    } else {
      excerpt.end = excerpt.begin + EXCERPT_WIDTH - 2 * CUT_WIDTH;
    }
  }
  while (excerpt.cut_before && continues_character(text[excerpt.begin])) ++excerpt.begin;
  while (excerpt.end < size && continues_character(text[excerpt.end])) ++excerpt.end;
  return excerpt;
}

// The line as written; a control byte would move the terminal's cursor, so
// it shows as "?" and keeps its one column.
void write_shown(std::ostream& out, const char* text, const Excerpt& excerpt) {
  if (excerpt.cut_before) out << CUT;
  for (std::size_t i = excerpt.begin; i < excerpt.end; ++i)
    out << (shown_as_is(static_cast<unsigned char>(text[i])) ? text[i] : '?');
  if (excerpt.cut_after) out << CUT;
  out << '\n';
}

// Blanks up to the column, a tab where the line has one; the bytes that a
// terminal draws in no column of their own (UTF-8 continuation bytes, a
// byte-order mark) add none.
void write_caret(std::ostream& out, const char* text, std::size_t column, const Excerpt& excerpt) {
  const bool mark = !excerpt.cut_before && text[0] == '\xEF' && text[1] == '\xBB' &&
                    text[2] == '\xBF';
  if (excerpt.cut_before) out << std::string(CUT_WIDTH, ' ');
  for (std::size_t i = excerpt.begin; i + 1 < column && i < excerpt.end; ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (mark && i < 3) continue;
    if (continues_character(text[i])) continue;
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

std::ostream& operator<<(std::ostream& out, const FindingCounts& counts) {
  const auto plural = [&out](std::size_t count, const char* word) {
    out << count << ' ' << word << (count == 1 ? "" : "s");
  };
  plural(counts.errors, "error");
  out << ", ";
  plural(counts.warnings, "warning");
  out << ", ";
  plural(counts.notes, "note");
  return out;
}

void write_left_out(std::ostream& out, const char* where, const char* place,
                    const FindingCounts& left) {
  const std::size_t count = left.findings();
  if (count == 0) return;
  out << where << ": note: " << count << (count == 1 ? " more finding" : " more findings")
      << " in this " << place << (count == 1 ? " is" : " are") << " left out (" << left << ")\n";
}

void write_diagnostic(std::ostream& out, const char* where, std::size_t column, const char* shown,
                      Severity severity, const char* text, std::size_t shown_from) {
  // A text whose copy found no memory is null: written as nothing.
  if (!where) where = "";
  if (!text) text = "";
  if (!shown) shown = "";
  if (column == 0) {
    // A place with no column (a whole file, or a line of a read-back): no
    // line to show under it.
    out << where << ": " << severity_name(severity) << ": " << printable_name(text) << '\n';
    return;
  }
  out << where << ':' << column << ": " << severity_name(severity) << ": " << printable_name(text)
      << '\n';
  // Columns within the text shown, from 1.
  const std::size_t from = shown_from >= 1 && shown_from <= column ? shown_from : 1;
  const std::size_t at = column - from + 1;
  const Excerpt excerpt = excerpt_of(shown, at, from > 1);
  write_shown(out, shown, excerpt);
  write_caret(out, shown, at, excerpt);
}

void write_program_diagnostic(std::ostream& out, const char* program, Severity severity,
                              const char* text) {
  write_diagnostic(out, program, 0, nullptr, severity, text);
}

std::string unreadable_file(const char* reason) {
  std::string text = "can't read the file";
  if (reason && *reason) text += std::string(": ") + reason;
  return text;
}

std::string printable_name(const char* name) {
  std::string out;
  for (const char* p = name ? name : ""; *p; ++p) {
    const unsigned char byte = static_cast<unsigned char>(*p);
    if (byte >= 0x20 && byte != 0x7F) {
      out += *p;
      continue;
    }
    char digits[2];
    out += "\\x";
    out.append(digits, put_hex(digits, byte, 2));
  }
  return out;
}
