// truth_table_test.cc - the -t table of an image, byte for byte.
#include "check/truth_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <vector>

namespace {

TEST(TruthTable, OneLinePerAddressWithTheBitsD7ToD0) {
  const std::vector<std::uint8_t> image = {0x00, 0x07, 0xA5, 0xFF};
  std::ostringstream out;
  out << std::hex << std::setfill('*');  // settings the table must not use
  print_truth_table(out, image.data(), static_cast<std::uint32_t>(image.size()));
  EXPECT_EQ(out.str(),
            "0000  00  00000000\n"
            "0001  07  00000111\n"
            "0002  A5  10100101\n"
            "0003  FF  11111111\n");
}

TEST(TruthTable, AddressesUseAllFourDigits) {
  std::vector<std::uint8_t> image(65536, 0);
  image[0xABCD] = 0x80;
  std::ostringstream out;
  print_truth_table(out, image.data(), static_cast<std::uint32_t>(image.size()));
  const std::string text = out.str();
  // A row is 19 characters: 4 address digits, 2 blanks, 2 byte digits, 2 blanks, 8 bits and the
  // line feed.
  EXPECT_EQ(text.size(), 65536u * 19);
  // Rows of equal length put address n at offset n * 19.
  EXPECT_EQ(text.substr(0xABCD * 19, 19), "ABCD  80  10000000\n");
  // With no length given the rest of the text is compared, so nothing may follow the row of FFFF.
  EXPECT_EQ(text.substr(0xFFFF * 19), "FFFF  00  00000000\n");
}

}  // namespace
