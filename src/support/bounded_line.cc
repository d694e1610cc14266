// bounded_line.cc - the loop that every line reader of the system shares.
#include "support/bounded_line.h"

#include <string>

std::size_t read_bounded_line(std::streambuf& source, char* line, std::size_t capacity,
                              bool keep_line_feed, LineStop& stop) {
  typedef std::char_traits<char> Traits;
  std::size_t stored = 0;
  // Room is checked before the source is touched: with capacity 3, "abc\n" stops as FULL and its
  // line feed waits for the next read.
  while (stored < capacity) {
    // Peeks without taking, so that a line feed can stay unread.
    const int next = source.sgetc();
    if (next == Traits::eof()) {
      stop = LineStop::END;
      return stored;
    }
    if (next == '\n') {
      if (keep_line_feed) line[stored++] = static_cast<char>(source.sbumpc());
      stop = LineStop::LINE_FEED;
      return stored;
    }
    line[stored++] = static_cast<char>(source.sbumpc());
  }
  stop = LineStop::FULL;
  return stored;
}
