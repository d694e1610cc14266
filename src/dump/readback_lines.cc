// readback_lines.cc - a text read-back's lines, read a block at a time.
#include "dump/readback_lines.h"

#include <cstring>

#include "support/hex_digits.h"
#include "support/whitespace.h"

// Cuts a stream into lines for the record readers and words the findings about them.
// LineReader::next joins a line that spans blocks, and its block position carries over to the
// following call. The caller's one Line is refilled each time, so a finding that shows its text
// must be added before the next read.
bool LineReader::next(Line& line) {
  line.length = 0;
  line.first = 0;
  line.skipped = 0;
  line.too_long = false;
  bool leading = true;  // no byte that is no blank yet
  if (position_ == end_ && !fill()) return false;
  for (;;) {
    const char* from = block_ + position_;
    const char* feed = static_cast<const char*>(std::memchr(from, '\n', end_ - position_));
    const std::size_t size = static_cast<std::size_t>((feed ? feed : block_ + end_) - from);
    std::size_t k = 0;
    for (; leading && k < size; ++k) {
      if (!is_whitespace(from[k])) {
        leading = false;
        line.first = line.length;
        break;
      }
      // With 150 leading blanks, the 65th and 129th each drop 64: skipped ends at 128 and first at
      // 22.
      if (line.length == LEAD_KEPT) {
        line.skipped += LEAD_KEPT;
        line.length = 0;
      }
      line.text[line.length++] = from[k];
    }
    if (!leading) {
      // Counted from the first non-blank byte, so a line continued from an earlier block gets only
      // the room left.
      const std::size_t room = line.first + LINE_AREA - line.length;
      const std::size_t kept = size - k < room ? size - k : room;
      std::memcpy(line.text + line.length, from + k, kept);
      line.length += kept;
      for (std::size_t j = k + kept; j < size && !line.too_long; ++j) {
        if (!is_whitespace(from[j])) line.too_long = true;
      }
    }
    position_ += size;
    if (feed) {
      ++position_;  // the line feed
      break;
    }
    // Input that ends without a line feed still yields its last line.
    if (!fill()) break;
  }
  if (leading) line.first = line.length = 0;  // a blank line
  while (line.length > line.first && is_whitespace(line.text[line.length - 1])) --line.length;
  return true;
}

void show_byte(std::ostream& out, char ch) {
  // Without the unsigned char step, a negative char would print as FFFFFFEF, not EF.
  const unsigned byte = static_cast<unsigned char>(ch);
  if (byte > ' ' && byte < 0x7F) {
    out << '\'' << ch << '\'';
    return;
  }
  out << "byte ";
  put_hex(out, byte, 2);
}

void add_line_error(List<FileFinding>& findings, Line& line, std::uint32_t number,
                    bool first_record, std::uint32_t column, const std::string& text,
                    const char* read_as) {
  if (column == 0) {
    add_finding(findings, Severity::ERROR, number, text.c_str());
    return;
  }
  // Overwrites the line feed that the Intel HEX reader may have put here.
  line.text[line.length] = '\0';
  const std::uint32_t skipped = static_cast<std::uint32_t>(line.skipped);
  add_finding(findings, Severity::ERROR, number, column + skipped, line.text, text.c_str(),
              skipped + 1);
  if (first_record) add_finding(findings, Severity::NOTE, 0, read_as);
}

void note_text_after_end(LineReader& lines, Line& line, std::uint32_t& number,
                         List<FileFinding>& findings, const char* text) {
  while (lines.next(line)) {
    ++number;
    if (line.blank()) continue;
    add_finding(findings, Severity::NOTE, number, text);
    return;
  }
}
