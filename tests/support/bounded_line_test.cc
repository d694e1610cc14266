// bounded_line_test.cc - where a bounded line read stops and what it leaves.
#include "support/bounded_line.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>

namespace {

// Drives read_bounded_line over string streams with a table of inputs, capacities and line feed
// settings, and checks what was stored, why the read stopped and what is left unread. The stop is
// compared as text through name_of, so that a failure prints a word and not a number.
const char* name_of(LineStop stop) {
  switch (stop) {
    case LineStop::LINE_FEED:
      return "line feed";
    case LineStop::FULL:
      return "full";
    case LineStop::END:
      return "end";
  }
  return "?";
}

TEST(BoundedLine, StopsAtTheLineFeedTheCapacityOrTheEnd) {
  struct Case {
    std::string input;
    std::size_t capacity;
    bool keep_line_feed;
    std::string line;
    const char* stop;
    std::string left;  // what the next read would see
    const char* why;
  } cases[] = {
      {"ab\ncd", 5, true, "ab\n", "line feed", "cd", "the line feed kept and taken"},
      {"ab\ncd", 5, false, "ab", "line feed", "\ncd", "the line feed left unread"},
      {"abc\nd", 3, false, "abc", "full", "\nd", "full just before the line feed"},
      {"abc\nd", 3, true, "abc", "full", "\nd", "a kept line feed counts"},
      {"ab\nd", 3, true, "ab\n", "line feed", "d", "the line feed fills it"},
      {"\n\n", 4, false, "", "line feed", "\n\n", "an empty line"},
      {"abc", 5, true, "abc", "end", "", "the end before a line feed"},
      {"", 5, false, "", "end", "", "no input at all"},
      {"abc", 3, true, "abc", "full", "", "full at the end: the end is not looked at"},
      {"a\r\n", 5, true, "a\r\n", "line feed", "", "a carriage return is a character"},
      {std::string("a\0b\n", 4), 5, false, std::string("a\0b", 3), "line feed", "\n",
       "NUL is a character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::istringstream in(c.input);
    // Seven marks and the literal's own NUL fill the array, so a byte written just behind the
    // stored ones shows. The largest capacity in the table is 5.
    char line[8] = "#######";
    LineStop stop = LineStop::END;
    const std::size_t stored =
        read_bounded_line(*in.rdbuf(), line, c.capacity, c.keep_line_feed, stop);
    EXPECT_EQ(std::string(line, stored), c.line);
    // With "ab\n" stored, line[3] must still be '#'; only at index 7 would the NUL of the
    // initializer stand.
    EXPECT_EQ(line[stored], stored < 7 ? '#' : '\0');  // no terminator written
    EXPECT_STREQ(name_of(stop), c.stop);
    // Takes the rest straight from the buffer, which is where the read above took its characters
    // too.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.left);
  }
}

}  // namespace
