// hex_record_test.cc - record building, copies, checksums, order and the line.
#include "hex/hex_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ios>
#include <sstream>
#include <string>

namespace {

std::string line_of(const HexRecord& record) {
  std::ostringstream out;
  out << record;
  return out.str();
}

TEST(HexRecord, LinesAreExact) {
  const std::uint8_t ff[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                               0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  const std::uint8_t counting[4] = {0, 1, 2, 3};
  const std::uint8_t letters[2] = {0x0A, 0x0F};
  struct Case {
    HexRecord record;
    const char* line;
    const char* why;
  } cases[] = {
      {HexRecord(0, 0, nullptr, RECORD_END), ":00000001FF\n", "end-of-file record"},
      {HexRecord(0x10, 16, ff, RECORD_DATA),
       ":10001000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF0\n", "16 bytes at 0010"},
      {HexRecord(0, 4, counting, RECORD_DATA), ":0400000000010203F6\n", "four bytes"},
      {HexRecord(0, 2, letters, RECORD_DATA), ":020000000A0FE5\n", "uppercase digits"},
      {HexRecord(0x1234, 0, counting, RECORD_DATA), ":00123400BA\n",
       "data but length 0: the checksum covers length, address and type"},
      {HexRecord(0x12345, 1, counting, RECORD_DATA), ":0112345000097\n",
       "five address digits; the checksum takes only the low 16 bits"},
      {HexRecord(0xFFFFFFFF, 1, counting, RECORD_DATA), ":01FFFFFFFF000001\n",
       "eight address digits"},
      {HexRecord(0, 0, nullptr, 0x102), ":00000002FE\n", "a type above 255: its low 8 bits"},
      {HexRecord(0, 0, nullptr, -1), ":000000FF01\n", "a negative type: its low 8 bits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(line_of(c.record), c.line);
  }
}

TEST(HexRecord, DefaultRecordHoldsNothing) {
  HexRecord record;
  EXPECT_EQ(record.data, nullptr);
  EXPECT_EQ(record.length, 0u);
  EXPECT_EQ(record.address, 0u);
  EXPECT_EQ(record.checksum, 0u);
  EXPECT_EQ(record.type, RECORD_NONE);
}

TEST(HexRecord, BuildingCopiesTheCallersBytes) {
  std::uint8_t buffer[2] = {0x12, 0x34};
  HexRecord record(0, 2, buffer, RECORD_DATA);
  buffer[0] = 0;
  EXPECT_EQ(line_of(record), ":020000001234B8\n");
}

TEST(HexRecord, CopiesOwnTheirBuffer) {
  const std::uint8_t bytes[3] = {1, 2, 3};
  auto* original = new HexRecord(0x20, 3, bytes, RECORD_DATA);
  const std::string line = line_of(*original);
  HexRecord copy(*original);
  EXPECT_NE(copy.data, original->data);
  delete original;
  EXPECT_EQ(line_of(copy), line);

  HexRecord assigned;
  assigned = copy;
  EXPECT_NE(assigned.data, copy.data);
  assigned = assigned;
  EXPECT_EQ(assigned.length, 3u);
  EXPECT_EQ(unsigned{assigned.data[2]}, 3u);

  HexRecord empty;
  HexRecord empty_copy(empty);
  EXPECT_EQ(empty_copy.data, nullptr);
}

TEST(HexRecord, StreamKeepsUppercaseHexAndZeroFill) {
  std::ostringstream out;
  out << HexRecord(0, 0, nullptr, RECORD_END);
  out.str("");
  out.width(4);
  out << 0xabu;
  EXPECT_EQ(out.str(), "00AB");
}

TEST(HexRecord, FailedStreamWritesNothingAndKeepsItsSettings) {
  std::ostringstream out;
  out.setstate(std::ios::failbit);
  out << HexRecord(0, 0, nullptr, RECORD_END);
  EXPECT_EQ(out.str(), "");
  EXPECT_TRUE(out.flags() & std::ios::uppercase);
  EXPECT_EQ(out.flags() & std::ios::basefield, std::ios::hex);
  EXPECT_EQ(out.fill(), '0');
}

TEST(DataChecksum, TwosComplementOfTheSumAndXor) {
  const std::uint8_t bytes[3] = {0x01, 0xFF, 0x10};
  EXPECT_EQ(unsigned{data_checksum(bytes, 3)}, 0xF0u);
  EXPECT_EQ(unsigned{data_checksum(nullptr, 0)}, 0u);
  EXPECT_EQ(unsigned{data_xor(bytes, 3)}, 0xEEu);
  EXPECT_EQ(unsigned{data_xor(nullptr, 0)}, 0u);
}

TEST(HexRecord, RecordsCompareByAddressAlone) {
  const std::uint8_t one[1] = {1};
  const std::uint8_t two[2] = {2, 2};
  HexRecord low(0x00FF, 1, one, RECORD_DATA);
  HexRecord high(0x0100, 1, one, RECORD_DATA);
  HexRecord same_address(0x0100, 2, two, RECORD_END);
  HexRecord top(0xFFFFFFFFu, 0, nullptr, RECORD_DATA);  // unsigned: the greatest

  EXPECT_TRUE(low < high);
  EXPECT_FALSE(high < low);
  EXPECT_TRUE(high > low);
  EXPECT_TRUE(low <= high);
  EXPECT_TRUE(high >= low);
  EXPECT_TRUE(low != high);

  EXPECT_TRUE(high == same_address);
  EXPECT_FALSE(high != same_address);
  EXPECT_FALSE(high < same_address);
  EXPECT_FALSE(same_address < high);
  EXPECT_TRUE(high <= same_address);
  EXPECT_TRUE(high >= same_address);

  EXPECT_TRUE(high < top);
  EXPECT_TRUE(low < top);
}

}  // namespace
