// origin_test.cc - the origins of the arguments that fusemill's reader
// appends for a response file, each with its line and column.
#include "check/origin.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "cmdline/command_line.h"
#include "test_support.h"

namespace {

// What one argument of the file should have as its origin. `where` is the file's name and line
// without the directory, which the test puts in front. `column` counts from 1, and for a piece cut
// from a long line `shown` is the whole line, not the piece.
struct Piece {
  std::string where;
  std::size_t column;
  bool continued;
  std::string shown;
};

struct Case {
  const char* name;
  std::string bytes;
  std::vector<Piece> pieces;
};

// Longer than the 255 characters that one piece takes: 300 are cut into 255 and 45, so the second
// piece starts at column 256.
const std::string kLong(300, 'x');

// An end of line after the last text leaves one more, empty argument: "A0D0\n-iout.hex\n" gives
// three, while "A0D0\r\nA1D1" gives two.
const Case CASES[] = {
    {"lf lines", "A0D0\n-iout.hex\n",
     {{"r:1", 1, false, "A0D0"}, {"r:2", 1, false, "-iout.hex"}, {"r:3", 1, false, ""}}},
    {"cr lf lines, no final end", "A0D0\r\nA1D1",
     {{"r:1", 1, false, "A0D0"}, {"r:2", 1, false, "A1D1"}}},
    {"empty file", "", {{"r:1", 1, false, ""}}},
    {"lone cr stays in the line", "A0\rD0\r\n",
     {{"r:1", 1, false, "A0\rD0"}, {"r:2", 1, false, ""}}},
    {"cut line keeps the whole line's columns", kLong + "\r\nA0\n",
     {{"r:1", 1, false, kLong}, {"r:1", 256, true, kLong}, {"r:2", 1, false, "A0"},
      {"r:3", 1, false, ""}}},
    {"255 characters before cr lf are one piece", std::string(255, 'y') + "\r\nA0",
     {{"r:1", 1, false, std::string(255, 'y')}, {"r:2", 1, false, "A0"}}},
    {"510 characters: two pieces and an empty one", std::string(510, 'z'),
     {{"r:1", 1, false, std::string(510, 'z')}, {"r:1", 256, true, std::string(510, 'z')}}},
};

// Reads the file as the checker does, through fusemill's reader, and gives
// the origins of its arguments from `order` on.
bool read_origins(CommandLine& command_line, const std::string& name, std::size_t order,
                  List<ArgOrigin>& origins) {
  List<ArgumentPlace> places;
  if (command_line.read_response_file(name.c_str(), NO_SIZE_LIMIT, &places) !=
      ResponseRead::READ) {
    // Leaving before the append keeps `origins` as the caller gave it.
    return false;
  }
  append_file_origins(places, order, origins);
  return true;
}

class OriginCase : public ::testing::TestWithParam<Case> {};

TEST_P(OriginCase, OnePerArgumentInOrder) {
  const Case& c = GetParam();
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string name = dir.file("r");
  {
    // Binary mode keeps CR and LF as given, and the inner block closes the stream, so that the
    // bytes are in the file before the reader opens it.
    std::ofstream out(name, std::ios::binary);
    out << c.bytes;
  }
  CommandLine command_line(15, '#', '-');
  List<ArgOrigin> origins;
  ASSERT_TRUE(read_origins(command_line, name, 7, origins));
  ASSERT_EQ(origins.count(), command_line.args.count());
  // Fatal, since the loop below indexes `c.pieces` by the position in `origins`.
  ASSERT_EQ(origins.count(), c.pieces.size());
  std::size_t k = 0;
  for (ListNode<ArgOrigin>* node = origins.head(); node; node = node->next, ++k) {
    SCOPED_TRACE(k);
    const ArgOrigin& origin = node->element;
    EXPECT_EQ(std::string(origin.where.text()), dir.file(c.pieces[k].where));
    EXPECT_EQ(origin.column, c.pieces[k].column);
    EXPECT_EQ(origin.continued, c.pieces[k].continued);
    EXPECT_EQ(std::string(origin.shown.text()), c.pieces[k].shown);
    EXPECT_TRUE(origin.from_file);
  }
}

std::string case_name(const ::testing::TestParamInfo<Case>& info) {
  std::string name;
  // Test names may hold letters, digits and underscores alone, so a space, for one, becomes "_":
  // "lf lines" runs as "lf_lines". Two cases must not come out with the same name.
  for (const char* p = info.param.name; *p; ++p) {
    name += (*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9') ? *p : '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Lines, OriginCase, ::testing::ValuesIn(CASES), case_name);

TEST(Origin, OrderOfAPieceIsItsLinesFirstArgument) {
  TempDir dir;
  const std::string name = dir.file("r");
  std::ofstream(name, std::ios::binary) << kLong << "\nA0";
  CommandLine command_line(15, '#', '-');
  List<ArgOrigin> origins;
  ASSERT_TRUE(read_origins(command_line, name, 4, origins));
  std::vector<std::size_t> orders;
  for (ListNode<ArgOrigin>* node = origins.head(); node; node = node->next) {
    orders.push_back(node->element.order);
  }
  // The 300 characters make arguments 4 and 5, both with the number of their line's first, 4; "A0"
  // is argument 6.
  EXPECT_EQ(orders, (std::vector<std::size_t>{4, 4, 6}));
}

TEST(Origin, MarksTheByteOrderMarkLoneCrAndNulOfALine) {
  TempDir dir;
  const std::string name = dir.file("r");
  // The length is given because the NUL would end a plain C string: 3 bytes of mark, 4 of the
  // first line, 8 of the second. The literal is split after \xBF, or the escape would take in the
  // "A0" behind it.
  std::ofstream(name, std::ios::binary) << std::string("\xEF\xBB\xBF" "A0\r\n B1\rC\0D\n", 15);
  CommandLine command_line(15, '#', '-');
  List<ArgOrigin> origins;
  ASSERT_TRUE(read_origins(command_line, name, 0, origins));
  ASSERT_EQ(origins.count(), 3u);
  const ArgOrigin& first = origins.head()->element;
  const ArgOrigin& second = origins.head()->next->element;
  EXPECT_TRUE(first.byte_order_mark);
  // The CR before an LF belongs to the line's end, so 0, for none, is expected here.
  EXPECT_EQ(first.lone_cr, 0u);
  EXPECT_FALSE(second.byte_order_mark);
  EXPECT_EQ(second.lone_cr, 4u);             // " B1" then the CR that ends no line
  EXPECT_EQ(second.length, 7u);              // the NUL and what follows it counted
  EXPECT_EQ(std::string(second.shown.text()), " B1\rC?D");  // the NUL shown as "?"
}

TEST(Origin, UnreadableFileAppendsNothing) {
  TempDir dir;
  CommandLine command_line(15, '#', '-');
  List<ArgOrigin> origins;
  EXPECT_FALSE(read_origins(command_line, dir.file("missing"), 0, origins));
  EXPECT_TRUE(command_line.args.is_empty());
  EXPECT_TRUE(origins.is_empty());
}

}  // namespace
