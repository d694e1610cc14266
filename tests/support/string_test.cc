// string_test.cc - String copies, line reading and order.
#include "support/string.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/heap.h"

namespace {

// Checks String as a value: null kept apart from "", copies that own their text, byte order, and
// the line and stream state that read_line() leaves. Comparing text() pointers shows ownership or
// null, while EXPECT_STREQ compares content. The line tests read again from one stream into one
// String, so each result depends on where the read before it stopped.
TEST(String, NullAndEmptyAreDifferentValues) {
  String null_string(nullptr);
  EXPECT_EQ(null_string.text(), nullptr);
  String copy(null_string);
  EXPECT_EQ(copy.text(), nullptr);

  String empty("");
  ASSERT_NE(empty.text(), nullptr);
  EXPECT_STREQ(empty.text(), "");

  String held("abc");
  // The assignment must drop "abc" and carry the null over, not turn it into "".
  held = null_string;
  EXPECT_EQ(held.text(), nullptr);
}

TEST(String, CopiesOwnTheirText) {
  String original("A0A1&D0");
  String copy(original);
  String assigned;
  assigned = original;
  EXPECT_NE(copy.text(), original.text());
  EXPECT_NE(assigned.text(), original.text());
  // Changed after both copies were made: a copy sharing this buffer would now begin with X.
  original.edit()[0] = 'X';
  EXPECT_STREQ(copy.text(), "A0A1&D0");
  EXPECT_STREQ(assigned.text(), "A0A1&D0");

  String& self = assigned;
  // Source and target are one object here, so freeing the old text before copying it would lose
  // it.
  assigned = self;  // self-assignment keeps the text
  EXPECT_STREQ(assigned.text(), "A0A1&D0");
}

TEST(String, FailedCopyLeavesNullSilently) {
  heap_fail_after(0);
  // A constructor can't return an error, so null text is the sign of the failed allocation; an
  // exception would fail this test.
  String copy("text");
  heap_fail_after(-1);
  EXPECT_EQ(copy.text(), nullptr);
}

TEST(String, InsertionWritesTheCharactersAlone) {
  std::ostringstream out;
  out << String("a b") << String() << String("");
  EXPECT_EQ(out.str(), "a b");
}

// Lists the set flags in a fixed order, so one comparison covers all three. fail() is also true
// when the bad flag is set, so "bad " comes only after "fail ".
std::string state_of(const std::istream& in) {
  std::string state;
  if (in.eof()) state += "eof ";
  if (in.fail()) state += "fail ";
  if (in.bad()) state += "bad ";
  return state.empty() ? "good" : state;
}

TEST(String, ReadLineKeepsLineFeedAndFailsOnlyOnAnEmptyRead) {
  std::istringstream in("abc\ndef\n");
  String line;
  read_line(in, line);
  EXPECT_STREQ(line.text(), "abc\n");
  EXPECT_EQ(state_of(in), "good");
  read_line(in, line);
  EXPECT_STREQ(line.text(), "def\n");
  EXPECT_EQ(state_of(in), "good");
  read_line(in, line);
  ASSERT_NE(line.text(), nullptr);  // "" at the end, never null
  EXPECT_STREQ(line.text(), "");
  // Only this read found no characters at all; the two before it each ended at a line feed and
  // left the stream good.
  EXPECT_EQ(state_of(in), "eof fail bad ");
}

// The end of input cuts this line, but characters were read, so the fail flag stays clear.
TEST(String, ReadLineCutByTheEndSetsOnlyEndOfFile) {
  std::istringstream in("  x\ty");
  String line;
  in >> line;
  EXPECT_STREQ(line.text(), "  x\ty");  // leading blanks are part of the line
  EXPECT_EQ(state_of(in), "eof ");
}

TEST(String, ReadLineCutsAt255Characters) {
  // The 300 characters take two reads: 255, then 45 with the line feed. The line of exactly 255 is
  // cut before its line feed, which the next read returns alone.
  const std::string long_line(300, 'q');
  std::istringstream in(long_line + "\n" + std::string(255, 'r') + "\n");
  String line;
  read_line(in, line);
  EXPECT_EQ(std::string(line.text()), std::string(255, 'q'));
  // A cut at the limit is no error; the missing line feed is what tells it from a whole line.
  EXPECT_EQ(state_of(in), "good");
  read_line(in, line);
  EXPECT_EQ(std::string(line.text()), std::string(45, 'q') + "\n");
  read_line(in, line);
  EXPECT_EQ(std::string(line.text()), std::string(255, 'r'));
  read_line(in, line);
  EXPECT_STREQ(line.text(), "\n");
}

TEST(String, ReadLineOnAFailedStreamReadsNothing) {
  std::istringstream in("abc\n");
  in.setstate(std::ios::failbit);
  String line("old");
  read_line(in, line);
  EXPECT_STREQ(line.text(), "");
  // Asks the buffer directly, since the stream is in a failed state; sgetc() looks at the next
  // byte without taking it.
  EXPECT_EQ(in.rdbuf()->sgetc(), 'a');
}

// As an unsigned byte 0x80 is 128 and greater than z at 122; as a signed one it would be -128 and
// smaller.
TEST(String, OrderIsByteWiseUnsigned) {
  struct Case {
    const char* left;
    const char* right;
    int sign;  // of left compared with right
  } cases[] = {
      {"abc", "abd", -1},
      {"ab", "abc", -1},    // a prefix is smaller
      {"B", "a", -1},       // byte values, not letters
      {"\x80", "z", 1},     // bytes from 128 up are greater than ASCII
      {"same", "same", 0},
      {"", "", 0},
  };
  // One sign decides all six operators, so they can't disagree: for "ab" and "abc" it is -1, which
  // makes !=, < and <= true and the others false.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.left) + " vs " + c.right);
    String a(c.left), b(c.right);
    EXPECT_EQ(a == b, c.sign == 0);
    EXPECT_EQ(a != b, c.sign != 0);
    EXPECT_EQ(a < b, c.sign < 0);
    EXPECT_EQ(a > b, c.sign > 0);
    EXPECT_EQ(a <= b, c.sign <= 0);
    EXPECT_EQ(a >= b, c.sign >= 0);
  }
}

}  // namespace
