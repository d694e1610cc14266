// hex_record_test.cc - record building, copies, checksums, order and the line.
#include "hex/hex_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ios>
#include <sstream>
#include <string>

namespace {

// These tests pin how a HexRecord turns into text and how it owns its bytes. Most of them build
// records from a local byte array, print them through line_of and compare the text with a literal
// or with a string put together digit by digit. The text doubles as the ownership probe: a line
// taken before the source is changed or deleted must still come out of the copy afterwards.
// Checksum and ordering are also tested on their own, without printing.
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
  // Worked checksum for address 0x12345: 01 + 23 + 45 + 00 + 00 = 69, and 100 - 69 = 97 in hex.
  // The leading 1 is printed but not summed.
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
  // Had the record kept the caller's pointer, its data digits would now read 0034. The expected
  // checksum is that of the old bytes: 02 + 12 + 34 = 48, giving B8.
  buffer[0] = 0;
  EXPECT_EQ(line_of(record), ":020000001234B8\n");
}

TEST(HexRecord, CopiesOwnTheirBuffer) {
  const std::uint8_t bytes[3] = {1, 2, 3};
  // On the heap so that the original can be destroyed while its copy lives on.
  auto* original = new HexRecord(0x20, 3, bytes, RECORD_DATA);
  const std::string line = line_of(*original);
  HexRecord copy(*original);
  EXPECT_NE(copy.data, original->data);
  delete original;
  EXPECT_EQ(line_of(copy), line);

  HexRecord assigned;
  assigned = copy;
  EXPECT_NE(assigned.data, copy.data);
  // Self-assignment must not release or overwrite the bytes before they are read.
  assigned = assigned;
  EXPECT_EQ(assigned.length, 3u);
  EXPECT_EQ(unsigned{assigned.data[2]}, 3u);

  HexRecord empty;
  HexRecord empty_copy(empty);
  EXPECT_EQ(empty_copy.data, nullptr);
}

// Buffers of up to 16 bytes lie inside the record, longer ones on the
// heap: copies and assignments between all of these own their bytes.
TEST(HexRecord, CopiesAndAssignmentsOwnTheirBytesAtEverySize) {
  std::uint8_t bytes[256];  // a target of 255 bytes starts at the second
  // 7 is odd, so the 256 values are all different and neighbours differ by 7. The target, filled
  // from bytes + 1, thus differs from the source at every index, and leftover bytes would show in
  // the line.
  for (unsigned i = 0; i < 256; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
  // Lengths on both sides of the 16-byte limit, so the pairs cover inside over heap, heap over
  // inside and each kind over itself.
  const unsigned lengths[] = {0, 1, 15, 16, 17, 255};
  for (unsigned from : lengths) {
    for (unsigned to : lengths) {
      SCOPED_TRACE(std::to_string(from) + " over " + std::to_string(to));
      auto* source = new HexRecord(0x40, static_cast<std::uint8_t>(from), bytes, RECORD_DATA);
      const std::string line = line_of(*source);
      HexRecord copy(*source);
      HexRecord target(0x80, static_cast<std::uint8_t>(to), bytes + 1, RECORD_DATA);
      target = *source;
      EXPECT_NE(copy.data, source->data);
      EXPECT_NE(target.data, source->data);
      // The lines are compared only after this, when a buffer shared with the source would be
      // gone.
      delete source;
      EXPECT_EQ(line_of(copy), line);
      EXPECT_EQ(line_of(target), line);
      target = target;
      EXPECT_EQ(line_of(target), line);
    }
  }
  HexRecord with_bytes(0, 17, bytes, RECORD_DATA);
  with_bytes = HexRecord();  // no buffer over a heap buffer
  EXPECT_EQ(with_bytes.data, nullptr);
}

// The file's line is the inserter's line ended by CR LF.
TEST(HexRecord, PutLineWritesTheInsertersLineWithCrLf) {
  std::uint8_t bytes[255];
  for (unsigned i = 0; i < 255; ++i) bytes[i] = static_cast<std::uint8_t>(255 - i);
  const HexRecord records[] = {
      HexRecord(0, 0, nullptr, RECORD_END),
      HexRecord(0xFFF0, 16, bytes, RECORD_DATA),
      HexRecord(0x12345, 3, bytes, RECORD_DATA),       // five address digits
      HexRecord(0xFFFFFFFFu, 255, bytes, 0x1FF),       // the longest line there is
      HexRecord(0x10, 4, nullptr, RECORD_DATA),        // a length but no buffer
  };
  for (const HexRecord& record : records) {
    std::string expected = line_of(record);
    // line_of ends in a line feed, so the position before the last character turns LF into CR LF.
    expected.insert(expected.size() - 1, "\r");
    char line[MAX_HEX_LINE + 1];
    // Guard character just past the permitted length, checked after the write.
    line[MAX_HEX_LINE] = '#';
    const char* end = put_line(record, line);
    // The text's length comes from the returned end pointer, not from a terminating NUL.
    EXPECT_EQ(std::string(line, static_cast<std::size_t>(end - line)), expected);
    EXPECT_EQ(line[MAX_HEX_LINE], '#');  // nothing past the longest line
  }
}

// Every byte value in every position of the data digits, written 16 at a
// time and one by one, against a line built here digit by digit.
TEST(HexRecord, DataDigitsOfEveryByteValue) {
  const char* const DIGITS = "0123456789ABCDEF";
  // Two digits, high one first: 0x1F gives 1 and F. The argument must be below 256, or the first
  // index runs past the 16 digits.
  auto pair = [&](unsigned byte) { return std::string{DIGITS[byte >> 4], DIGITS[byte & 15]}; };
  for (unsigned shift = 0; shift < 16; ++shift) {
    std::uint8_t bytes[255];
    // A step of 17 moves both digits: with shift 0, index 1 holds 11 and index 17 holds 21.
    // Sixteen places on, the high digit is one further, while shift walks through the low digits.
    for (unsigned i = 0; i < 255; ++i) bytes[i] = static_cast<std::uint8_t>(i * 17 + shift);
    // One short of a block of 16, exactly one, one over, two blocks, and 15 blocks with 15 bytes
    // left.
    for (unsigned length : {15u, 16u, 17u, 32u, 255u}) {
      const HexRecord record(0x1234, static_cast<std::uint8_t>(length), bytes, RECORD_DATA);
      std::string expected = ":" + pair(length) + "1234" + "00";
      for (unsigned i = 0; i < length; ++i) expected += pair(bytes[i]);
      // The checksum is taken from the record, so this test judges the digits and not the sum.
      expected += pair(record.checksum) + "\n";
      EXPECT_EQ(line_of(record), expected) << length << " bytes from " << shift;
    }
  }
}

TEST(HexRecord, StreamKeepsUppercaseHexAndZeroFill) {
  std::ostringstream out;
  out << HexRecord(0, 0, nullptr, RECORD_END);
  // Empties the text but leaves the format flags and fill as the inserter set them.
  out.str("");
  // Width lasts for one insertion only, so it has to be set anew, unlike hex, uppercase and fill.
  out.width(4);
  out << 0xabu;
  EXPECT_EQ(out.str(), "00AB");
}

TEST(HexRecord, FailedStreamWritesNothingAndKeepsItsSettings) {
  std::ostringstream out;
  out.setstate(std::ios::failbit);
  out << HexRecord(0, 0, nullptr, RECORD_END);
  EXPECT_EQ(out.str(), "");
  // A new stream is decimal, lowercase and filled with spaces, so these settings show that the
  // inserter applied them although the stream had already failed.
  EXPECT_TRUE(out.flags() & std::ios::uppercase);
  EXPECT_EQ(out.flags() & std::ios::basefield, std::ios::hex);
  EXPECT_EQ(out.fill(), '0');
}

TEST(DataChecksum, TwosComplementOfTheSum) {
  const std::uint8_t bytes[3] = {0x01, 0xFF, 0x10};
  // 01 + FF + 10 = 110; the low byte is 10 and its negative is F0.
  EXPECT_EQ(unsigned{data_checksum(bytes, 3)}, 0xF0u);
  // Every length, eight bytes at a time and the rest, all ones at the most.
  std::uint8_t many[255];
  for (std::uint8_t fill : {std::uint8_t{0xFF}, std::uint8_t{0x5A}}) {
    for (unsigned i = 0; i < 255; ++i) many[i] = static_cast<std::uint8_t>(fill - i % 3);
    unsigned sum = 0;
    // The counter is unsigned because an 8-bit one would wrap at 255 and never end the loop.
    for (unsigned count = 0; count <= 255; ++count) {
      EXPECT_EQ(unsigned{data_checksum(many, static_cast<std::uint8_t>(count))},
                (0u - sum) & 0xFFu)
          << count;
      // Added after the check, so sum holds exactly the first count bytes. The guard keeps the
      // last round from reading many[255].
      if (count < 255) sum += many[count];
    }
  }
  EXPECT_EQ(unsigned{data_checksum(nullptr, 0)}, 0u);
}

TEST(HexRecord, RecordsCompareByAddressAlone) {
  const std::uint8_t one[1] = {1};
  const std::uint8_t two[2] = {2, 2};
  HexRecord low(0x00FF, 1, one, RECORD_DATA);
  HexRecord high(0x0100, 1, one, RECORD_DATA);
  // Differs from high in length, bytes and type, so only the address can make the two equal.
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
