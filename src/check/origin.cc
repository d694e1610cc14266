// origin.cc - origins of command-line arguments and of response-file lines.
#include "check/origin.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "diagnostic/diagnostic.h"
#include "support/whitespace.h"

namespace {

// The column of the first CR of the line that ends no line and has
// something other than whitespace after it, 0 when there is none. Such a
// CR joins what follows to the argument; one before the line end is harmless.
std::size_t first_lone_cr(const char* line, std::size_t size) {
  const char* cr = static_cast<const char*>(std::memchr(line, '\r', size));
  if (!cr) return 0;
  for (const char* p = cr + 1; p < line + size; ++p) {
    if (!is_whitespace(*p)) return static_cast<std::size_t>(cr - line) + 1;
  }
  return 0;
}

// The line as shown: a NUL would end the shown text, so it shows as "?", in
// its column. A line without one is shown as the reader holds it.
SharedText shown_line(const SharedText& text) {
  if (!std::memchr(text.text(), '\0', text.size())) return text;
  std::string line(text.text(), text.size());
  for (char& ch : line) ch = ch == '\0' ? '?' : ch;
  return SharedText(line.data(), line.size());
}

}  // namespace

std::string string_place(const ArgOrigin& origin, std::size_t offset) {
  std::string place = origin.where.is_null() ? "" : origin.where.text();
  if (origin.continued) place += ":" + std::to_string(origin.column + offset);
  return place;
}

ArgOrigin command_line_origin(std::size_t number, const char* text, std::size_t order) {
  ArgOrigin origin;
  origin.where = String(("argument " + std::to_string(number)).c_str());
  origin.shown = SharedText(text);
  origin.order = order;
  origin.length = std::char_traits<char>::length(text);
  return origin;
}

void append_file_origins(const List<ArgumentPlace>& places, std::size_t order,
                         List<ArgOrigin>& origins) {
  ArgOrigin origin;  // what the pieces of one line share
  std::size_t line = 0;
  for (ListNode<ArgumentPlace>* node = places.head(); node; node = node->next, ++order) {
    const ArgumentPlace& place = node->element;
    const std::size_t size = place.text.size();
    if (place.line != line) {
      line = place.line;
      origin.where =
          String((printable_name(place.file.text()) + ":" + std::to_string(line)).c_str());
      origin.shown = shown_line(place.text);
      origin.order = order;
      origin.from_file = true;
    }
    const bool first = place.column == 1;
    origin.column = place.column;
    origin.length = place.length;
    origin.continued = !first;
    origin.byte_order_mark = first && line == 1 && size >= 3 &&
                             std::memcmp(place.text.text(), "\xEF\xBB\xBF", 3) == 0;
    origin.lone_cr = first ? first_lone_cr(place.text.text(), size) : 0;
    origins.append(origin);
  }
}
