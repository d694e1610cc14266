// hex_record_test.cc - the Intel HEX line of a record: exact text, the
// stream's state afterwards, and the line formatted at once against the line
// printed field by field.
#include "hex/hex_record.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <locale>
#include <random>
#include <sstream>
#include <string>

namespace {

std::string line_of(const HexRecord& record) {
  std::ostringstream out;
  out << record;
  return out.str();
}

// A locale that formats numbers as the classic one does but is another
// object, so the inserter goes field by field through the stream.
std::string line_field_by_field(const HexRecord& record) {
  std::ostringstream out;
  out.imbue(std::locale(std::locale::classic(), new std::numpunct<char>));
  out << record;
  return out.str();
}

struct LineCase {
  std::uint32_t address;
  std::uint8_t length;
  std::uint8_t bytes[16];
  bool has_data;
  std::int16_t type;
  const char* line;
};

const LineCase LINES[] = {
    // count, address, type, data, checksum
    {0, 0, {}, false, RECORD_END, ":00000001FF\n"},  // the end-of-file record
    {0x10, 16, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                0xFF, 0xFF, 0xFF}, true, RECORD_DATA,
     ":10001000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF0\n"},
    {0, 4, {0, 1, 2, 3}, true, RECORD_DATA, ":0400000000010203F6\n"},
    {0, 2, {0x0A, 0x0F}, true, RECORD_DATA, ":020000000A0FE5\n"},  // uppercase letters
    {0x1234, 0, {1}, true, RECORD_DATA, ":00123400BA\n"},        // data but length 0
    // Five address digits; the checksum covers 0x2345 only.
    {0x12345, 1, {0xAB}, true, RECORD_DATA, ":011234500ABEC\n"},
    {0xFFFFFFFF, 1, {0}, true, RECORD_DATA, ":01FFFFFFFF000001\n"},  // eight digits
    {0, 0, {}, false, 0x1FF, ":000000FF01\n"},  // only the type's low byte
};

TEST(HexRecordLine, PrintsExactLines) {
  for (const LineCase& c : LINES) {
    SCOPED_TRACE(c.line);
    HexRecord record(c.address, c.length, c.has_data ? c.bytes : nullptr, c.type);
    EXPECT_EQ(c.line, line_of(record));
    EXPECT_EQ(c.line, line_field_by_field(record));
  }
}

// Random records of every length: the line written at once is the line the
// stream prints field by field.
TEST(HexRecordLine, MatchesFieldByFieldOnRandomRecords) {
  std::mt19937 random(42);
  std::uint8_t bytes[255];
  for (unsigned k = 0; k < 3000; ++k) {
    const auto length = static_cast<std::uint8_t>(random() % 256);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    const std::uint32_t address = k % 3 ? random() % 0x10000 : static_cast<std::uint32_t>(random());
    const auto type = static_cast<std::int16_t>(random() % 3 ? random() % 2 : random());
    HexRecord record(address, length, k % 50 ? bytes : nullptr, type);
    ASSERT_EQ(line_field_by_field(record), line_of(record)) << k;
  }
}

TEST(HexRecordLine, LeavesUppercaseHexWithZeroFill) {
  std::ostringstream out;
  out << HexRecord(0, 0, nullptr, RECORD_END) << std::setw(4) << 0xabu << ' ' << 255u;
  EXPECT_EQ(":00000001FF\n00AB FF", out.str());
}

// A stream whose state would change the text gets the text it makes of each
// field, as before: a pending width pads the ":", left adjustment pads
// after the digits, a base prefix shows.
TEST(HexRecordLine, KeepsTheStreamsOwnFormattingWhenItDiffers) {
  const std::uint8_t bytes[] = {0x0A};
  const HexRecord record(0, 1, bytes, RECORD_DATA);
  struct {
    std::ios::fmtflags flags;
    int width;
    const char* line;
  } cases[] = {
      {std::ios::fmtflags(), 3, "  :010000000AF5\n"},
      {std::ios::left, 0, ":10000000A0F5\n"},
      {std::ios::showbase, 0, ":0X10000000XA0XF5\n"},  // zero gets no prefix
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::ostringstream out;
    out.setf(c.flags);
    out.width(c.width);
    out << record;
    EXPECT_EQ(c.line, out.str());
  }
}

TEST(HexRecordLine, FailedStreamWritesNothingAndKeepsItsSettings) {
  std::ostringstream out;
  out.setstate(std::ios::failbit);
  out << HexRecord(0, 0, nullptr, RECORD_END);
  EXPECT_EQ("", out.str());
  EXPECT_TRUE(out.flags() & std::ios::uppercase);
  EXPECT_EQ(std::ios::hex, out.flags() & std::ios::basefield);
  EXPECT_EQ('0', out.fill());
}

}  // namespace
