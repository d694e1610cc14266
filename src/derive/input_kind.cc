// input_kind.cc - telling a PLA table, Intel HEX, S-records and binary apart.
#include "derive/input_kind.h"

#include "support/whitespace.h"

namespace {

// A table's keywords stand before its rows: the first lines are enough,
// and a binary dump is not searched to its end.
const std::size_t PLA_SEARCH = 64 * 1024;

bool is_blank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; }

// Whether the line from `p` is the keyword, then a blank or the line's end.
bool keyword_line(const char* p, const char* end, char letter) {
  while (p < end && is_blank(*p)) ++p;
  if (end - p < 2 || p[0] != '.' || p[1] != letter) return false;
  return end - p == 2 || is_blank(p[2]);
}

}  // namespace

InputKind kind_of_content(const char* bytes, std::size_t size) {
  const char* const end = bytes + (size < PLA_SEARCH ? size : PLA_SEARCH);
  bool inputs = false;
  bool outputs = false;
  for (const char* line = bytes; line < end;) {
    const char* stop = line;
    while (stop < end && *stop != '\n') ++stop;
    inputs = inputs || keyword_line(line, stop, 'i');
    outputs = outputs || keyword_line(line, stop, 'o');
    line = stop + 1;
  }
  if (inputs && outputs) return InputKind::PLA;
  std::size_t first = 0;
  while (first < size && is_whitespace(bytes[first])) ++first;
  if (first < size && bytes[first] == ':') return InputKind::HEX;
  if (first + 1 < size && bytes[first] == 'S' && bytes[first + 1] >= '0' && bytes[first + 1] <= '9')
    return InputKind::SREC;
  return InputKind::BINARY;
}
