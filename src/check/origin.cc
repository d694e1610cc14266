// origin.cc - origins of command-line arguments and of response-file pieces.
#include "check/origin.h"

#include <istream>
#include <iterator>
#include <string>

#include "platform/file_stream.h"
#include "support/whitespace.h"

namespace {

const std::size_t LINE_CAPACITY = 255;  // as read_response_file cuts lines

String where_of(const char* name, std::size_t line) {
  return String((std::string(name) + ":" + std::to_string(line)).c_str());
}

// The column of the first CR of [begin, end) that ends no line and has
// something other than whitespace after it, 0 when there is none. Such a
// CR joins what follows to the argument; one before the line end is harmless.
std::size_t first_lone_cr(const std::string& bytes, std::size_t begin, std::size_t end) {
  for (std::size_t i = begin; i < end; ++i) {
    if (bytes[i] != '\r') continue;
    for (std::size_t k = i + 1; k < end; ++k) {
      if (!is_whitespace(bytes[k])) return i - begin + 1;
    }
    return 0;
  }
  return 0;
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
  origin.shown = String(text);
  origin.order = order;
  origin.length = std::char_traits<char>::length(text);
  return origin;
}

std::size_t locate_response_lines(const char* name, std::size_t order, List<ArgOrigin>& origins) {
  InputFile file(name, FileMode::RAW);
  if (!file.is_open()) return 0;
  const std::size_t first_order = order;
  std::istream& in = file.stream();
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t size = bytes.size();

  std::size_t at = 0;
  std::size_t line = 1;
  std::size_t line_start = 0;
  std::size_t line_order = order;
  bool line_begins = true;
  String shown;
  for (;;) {
    if (line_begins) {
      // The whole line as written, without its LF or CR LF.
      std::size_t end = bytes.find('\n', line_start);
      if (end == std::string::npos) end = size;
      std::size_t shown_end = end;
      if (end < size && end > line_start && bytes[end - 1] == '\r') --shown_end;
      // A NUL would end the shown text: it shows as "?", in its column.
      std::string line_text = bytes.substr(line_start, shown_end - line_start);
      for (char& ch : line_text) ch = ch == '\0' ? '?' : ch;
      shown = String(line_text.c_str());
      line_order = order;
    }
    ArgOrigin origin;
    origin.where = where_of(name, line);
    origin.shown = shown;
    origin.order = line_order;
    origin.column = at - line_start + 1;
    origin.from_file = true;
    origin.continued = !line_begins;
    origin.byte_order_mark = line == 1 && line_begins && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
    // One piece: up to 255 characters of the text-mode stream, which drops
    // the CR of every CR LF.
    std::size_t stored = 0;
    while (stored < LINE_CAPACITY && at < size) {
      if (bytes[at] == '\n') break;
      if (bytes[at] == '\r' && at + 1 < size && bytes[at + 1] == '\n') {
        ++at;
        continue;
      }
      ++stored;
      ++at;
    }
    // A full piece right before a CR LF: the text stream sees the line feed.
    if (at + 1 < size && bytes[at] == '\r' && bytes[at + 1] == '\n') ++at;
    origin.length = stored;
    if (line_begins) {
      std::size_t end = bytes.find('\n', line_start);
      origin.lone_cr = first_lone_cr(bytes, line_start, end == std::string::npos ? size : end);
    }
    origins.append(origin);
    ++order;
    if (at >= size) return order - first_order;  // the stream's end ends the reading
    if (bytes[at] == '\n') {
      ++at;
      ++line;
      line_start = at;
      line_begins = true;
    } else {
      line_begins = false;  // cut: the rest of the line follows as its own piece
    }
  }
}
