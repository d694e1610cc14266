// image_generation_test.cc - the console lines and the records of a run.
#include "driver/image_generation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "support/hex_digits.h"
#include "test_support.h"

namespace {

// Runs the stage with the console captured; gives the console bytes.
std::string generate(List<String>& strings, std::uint32_t size, List<HexRecord>& records) {
  // The capture has to exist before the stage runs, and its text is read while it is still in
  // scope. The records come back through the reference parameter.
  ConsoleCapture captured;
  generate_image(strings, size, records);
  return captured.text();
}

std::string lines_of(const List<HexRecord>& records) {
  std::ostringstream out;
  out << records;
  return out.str();
}

TEST(GenerateImage, SmallestImageGivesOneRecordAndTheConsoleLines) {
  List<String> strings = string_list({"A0D0"});
  List<HexRecord> records;
  EXPECT_EQ(generate(strings, 2, records),
            "Maximum address = 0001\n"
            "RPN strings : \n    A0D0\n    \n"
            "\raddress = 0000");
  // The checksum is the two's complement of the byte sum: 02 + 00 + 00 + 00 + 00 + 01 = 03, which
  // gives FD.
  EXPECT_EQ(lines_of(records),
            ":02000000"  // two bytes at 0000, data record
            "0001"       // data
            "FD\n"       // checksum
            ":00000001FF\n");
}

// Each string ORs its data bit into the byte. At address 3 both A0A1&D0 and A0D0 set D0, and the
// bit simply stays set.
TEST(GenerateImage, StringsAccumulateInOneByte) {
  List<String> strings = string_list({"A0A1&D0", "A0D1", "A1!D7", "A0D0"});
  List<HexRecord> records;
  std::string console_bytes = generate(strings, 4, records);
  EXPECT_EQ(console_bytes,
            "Maximum address = 0003\n"
            "RPN strings : \n    A0A1&D0\n    A0D1\n    A1!D7\n    A0D0\n    \n"
            "\raddress = 0000");
  // address 0: D7; 1: D0 D1 D7; 2: none; 3: D0 D1
  EXPECT_EQ(lines_of(records), ":0400000080830003F6\n:00000001FF\n");
}

TEST(GenerateImage, ThirtyTwoBytesGiveTwoFullRecords) {
  List<String> strings = string_list({"A4D0"});
  List<HexRecord> records;
  generate(strings, 32, records);
  // A4 is clear for addresses 0 to 15 and set for 16 to 31, so the boundary falls exactly between
  // the two records.
  EXPECT_EQ(lines_of(records),
            ":10000000" "00000000000000000000000000000000" "F0\n"
            ":10001000" "01010101010101010101010101010101" "D0\n"
            ":00000001FF\n");
}

TEST(GenerateImage, FullImageHas4096RecordsAndAProgressLineEvery256) {
  List<String> strings = string_list({"AfD7", "A0D0"});
  List<HexRecord> records;
  std::string console_bytes = generate(strings, 65536, records);

  std::string expected = "Maximum address = ffff\nRPN strings : \n    AfD7\n    A0D0\n    \n";
  // One progress line per 256 addresses, each led by a carriage return and without a newline; high
  // = 163 gives "a300".
  for (unsigned high = 0; high < 256; ++high) {
    expected += "\raddress = ";
    expected += LOWER_HEX_DIGITS[high >> 4];
    expected += LOWER_HEX_DIGITS[high & 15];
    expected += "00";
  }
  EXPECT_EQ(console_bytes, expected);

  EXPECT_EQ(records.count(), 4097u);
  std::uint32_t next_address = 0;
  // Stopping at the node without a successor leaves out the end record, which is checked after the
  // loop.
  for (ListNode<HexRecord>* node = records.head(); node->next; node = node->next) {
    const HexRecord& record = node->element;
    ASSERT_EQ(record.address, next_address);
    ASSERT_EQ(record.length, 16u);
    ASSERT_EQ(record.type, RECORD_DATA);
    for (unsigned i = 0; i < 16; ++i) {
      std::uint32_t address = next_address + i;
      // A0 drives D0 and A15 drives D7, so address 8001 hex expects 81 hex.
      unsigned expected_byte = (address & 1) | ((address >> 15) << 7);
      ASSERT_EQ(unsigned{record.data[i]}, expected_byte) << "address " << address;
    }
    next_address += 16;
  }
  EXPECT_EQ(records.tail()->element.type, RECORD_END);
}

}  // namespace
