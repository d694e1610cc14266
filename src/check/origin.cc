// origin.cc - origins of command-line arguments, and response-file lines read with theirs.
#include "check/origin.h"

#include <cstdint>
#include <cstring>
#include <istream>
#include <string>

#include "diagnostic/diagnostic.h"
#include "platform/file_stream.h"
#include "support/bounded_line.h"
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

// One line of the file, its line feed taken off: its pieces go to `args`,
// their origins to `origins`, all showing one copy of the line.
class LineSplitter {
 public:
  LineSplitter(const char* name, std::size_t order, List<String>& args, List<ArgOrigin>& origins)
      : name_(printable_name(name)), order_(order), args_(args), origins_(origins) {}

  void split(std::string& line, bool ended_by_line_feed) {
    ++number_;
    std::size_t size = line.size();
    // The text stream drops the CR of a CR LF; a CR at the very end of the
    // file stays.
    if (ended_by_line_feed && size > 0 && line[size - 1] == '\r') --size;
    const std::size_t first_order = order_;
    std::size_t pieces = 0;
    std::size_t start = 0;
    do {
      const std::size_t length = size - start < LINE_CAPACITY ? size - start : LINE_CAPACITY;
      char piece[LINE_CAPACITY + 1];
      std::memcpy(piece, line.data() + start, length);
      piece[length] = '\0';  // and a NUL within ends the argument, as it does for fusemill
      args_.append(String(piece));
      ++pieces;
      start += LINE_CAPACITY;
    } while (start < size);
    const bool mark = number_ == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0;
    const std::size_t lone_cr = first_lone_cr(line.data(), size);
    // A NUL would end the shown text: it shows as "?", in its column.
    for (std::size_t k = 0; k < size; ++k) line[k] = line[k] == '\0' ? '?' : line[k];
    ArgOrigin origin;
    origin.where = String((name_ + ":" + std::to_string(number_)).c_str());
    origin.shown = SharedText(line.data(), size);
    origin.order = first_order;
    origin.from_file = true;
    for (std::size_t k = 0; k < pieces; ++k) {
      const std::size_t column = k * LINE_CAPACITY;
      origin.column = column + 1;
      origin.length = size - column < LINE_CAPACITY ? size - column : LINE_CAPACITY;
      origin.continued = k > 0;
      origin.byte_order_mark = mark && k == 0;
      origin.lone_cr = k == 0 ? lone_cr : 0;
      origins_.append(origin);
    }
    order_ += pieces;
  }

 private:
  const std::string name_;
  std::size_t order_;
  std::size_t number_ = 0;
  List<String>& args_;
  List<ArgOrigin>& origins_;
};

// Removes every node after `last` (all of them when it is null).
template <class T>
void drop_after(List<T>& list, ListNode<T>* last) {
  for (ListNode<T>* node = last ? last->next : list.head(); node;) {
    ListNode<T>* next = node->next;
    list.remove(node);
    node = next;
  }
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

bool read_response_lines(const char* name, std::size_t order, List<String>& args,
                         List<ArgOrigin>& origins) {
  // Read a piece at a time, never whole: only the line being split is held
  // beside what is kept of the lines before it. No limit but memory, as for
  // fusemill.
  BoundedInputFile file(name, UINT64_MAX);
  if (!file.is_open()) return false;
  std::istream& in = file.stream();
  in.peek();  // a file that can't be read at all (a directory) gives no line
  if (file.read_failed()) return false;
  ListNode<String>* last_arg = args.tail();
  ListNode<ArgOrigin>* last_origin = origins.tail();
  LineSplitter splitter(name, order, args, origins);
  std::string line;
  for (bool ended = false; !ended;) {
    std::getline(in, line);
    ended = in.eof();  // the last line, empty after a final line feed
    splitter.split(line, !ended);
  }
  if (!file.read_failed()) return true;
  // A read that failed part-way: fusemill takes no line of such a file.
  drop_after(args, last_arg);
  drop_after(origins, last_origin);
  return false;
}
