// table_printer_test.cc - the -t table of an image, byte for byte.
#include "check/table_printer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iomanip>
#include <sstream>
#include <vector>

namespace {

const char kHeader[] = "address  byte  D7..D0\n";

TEST(TruthTable, OneLinePerAddressWithTheBitsD7ToD0) {
  const std::vector<std::uint8_t> image = {0x00, 0x07, 0xA5, 0xFF};
  std::ostringstream out;
  out << std::hex << std::setfill('*');  // settings the table must not use
  print_truth_table(out, image.data(), 0, 3);
  EXPECT_EQ(out.str(), std::string(kHeader) +
                           "0000  00  00000000\n"
                           "0001  07  00000111\n"
                           "0002  A5  10100101\n"
                           "0003  FF  11111111\n");
}

TEST(TruthTable, RunsOfEqualBytesFoldIntoOneLine) {
  // Runs of 2 and more fold, a single address keeps its form; a run ends at
  // the end of the range asked for, not of the image.
  const std::vector<std::uint8_t> image = {0xFE, 0xFE, 0x01, 0xFE, 0x07, 0x07, 0x07, 0x07};
  struct Case {
    std::uint32_t first, last;
    const char* rows;
  } cases[] = {
      {0, 7, "0000-0001  FE  11111110\n0002  01  00000001\n0003  FE  11111110\n"
             "0004-0007  07  00000111\n"},
      {1, 5, "0001  FE  11111110\n0002  01  00000001\n0003  FE  11111110\n"
             "0004-0005  07  00000111\n"},
      {6, 6, "0006  07  00000111\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    std::ostringstream out;
    print_truth_table(out, image.data(), c.first, c.last);
    EXPECT_EQ(out.str(), kHeader + std::string(c.rows));
  }
}

TEST(TruthTable, AFullImageOfOneByteIsOneLine) {
  std::vector<std::uint8_t> image(65536, 0xFE);
  image[0xABCD] = 0x80;
  std::ostringstream out;
  print_truth_table(out, image.data(), 0, 0xFFFF);
  EXPECT_EQ(out.str(), std::string(kHeader) +
                           "0000-ABCC  FE  11111110\n"
                           "ABCD  80  10000000\n"
                           "ABCE-FFFF  FE  11111110\n");
}

TEST(TruthTable, TheHeaderNamesTheNamedBits) {
  const std::vector<std::uint8_t> image = {0x05, 0x05};
  DataBitNames names;
  names.label[0] = "D0 /RAM_CS";
  names.label[2] = "D2 ROM";
  std::ostringstream out;
  print_truth_table(out, image.data(), 0, 1, names);
  EXPECT_EQ(out.str(), "address  byte  D7..D0  (D2 ROM, D0 /RAM_CS)\n0000-0001  05  00000101\n");
}

// A 4-bit chip's table: its bits D3 to D0 alone, bytes taken in them (a
// string that sets D4 is warned of, not shown), runs joined by those bits,
// and the names of those bits alone.
TEST(TruthTable, AFourBitChipShowsItsOwnBits) {
  const std::vector<std::uint8_t> image = {0x05, 0x15, 0x0A, 0xFF};
  DataBitNames names;
  names.label[0] = "D0 /RAM_CS";
  names.label[5] = "D5 NONE";
  std::ostringstream out;
  print_truth_table(out, image.data(), 0, 3, names, 4);
  EXPECT_EQ(out.str(),
            "address  byte  D3..D0  (D0 /RAM_CS)\n"
            "0000-0001  05  0101\n"
            "0002  0A  1010\n"
            "0003  0F  1111\n");
}

}  // namespace
