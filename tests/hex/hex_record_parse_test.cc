// hex_record_parse_test.cc - reading Intel HEX lines back into records.
#include "hex/hex_record_parse.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The text ends with the line feed that the operator writes, so it can go straight back into a
// stream as a whole line.
std::string line_of(const HexRecord& record) {
  std::ostringstream out;
  out << record;
  return out.str();
}

// A null buffer and a buffer of length 0 both come out empty, so a test that must tell them apart
// has to look at the pointer itself.
std::vector<std::uint8_t> bytes_of(const HexRecord& record) {
  if (!record.data) return {};
  return std::vector<std::uint8_t>(record.data, record.data + record.length);
}

// A record that a refusal must overwrite: every field set, a buffer held.
HexRecord filled_record() {
  const std::uint8_t bytes[3] = {7, 8, 9};
  return HexRecord(0x1234, 3, bytes, RECORD_DATA);
}

// Type 0 is also what an accepted data line has, so the null buffer is what sets a refusal apart
// from an accepted record without data. End of input isn't looked at here, since some refused
// lines have no line feed.
void expect_refused(const std::istream& in, const HexRecord& record) {
  EXPECT_TRUE(in.fail());
  EXPECT_EQ(record.data, nullptr);
  EXPECT_EQ(record.length, 0);
  EXPECT_EQ(record.address, 0u);
  EXPECT_EQ(record.checksum, 0);
  EXPECT_EQ(record.type, 0);
}

// The line as :LL AAAA TT data CC for the given fields, checksum made right.
std::string valid_line(std::uint16_t address, const std::vector<std::uint8_t>& data,
                       std::uint8_t type) {
  // The length field has 8 bits, so callers must pass at most 255 bytes: 256 would wrap to 0.
  HexRecord record(address, static_cast<std::uint8_t>(data.size()), data.data(), type);
  return line_of(record);
}

// A line is accepted when all its bytes, checksum included, add up to 0 modulo 256: 04 + 00 + 01 +
// 02 + 03 is 0A, and 0A + F6 is 100.
TEST(HexRecordParse, AcceptedLinesFillEveryField) {
  struct Case {
    const char* line;
    std::uint8_t length;
    std::uint32_t address;
    std::int16_t type;
    std::uint8_t checksum;
    std::vector<std::uint8_t> data;
    const char* why;
  } cases[] = {
      {":00000001FF\n", 0, 0, 1, 0xFF, {}, "end-of-file record"},
      {":10001000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF0\n", 16, 0x10, 0, 0xF0,
       std::vector<std::uint8_t>(16, 0xFF), "16 bytes FF at 0010"},
      {":0400000000010203f6\n", 4, 0, 0, 0xF6, {0, 1, 2, 3}, "lowercase digits"},
      {":0400000000010203F6\n", 4, 0, 0, 0xF6, {0, 1, 2, 3}, "the same in uppercase"},
      {":020000040001F9\n", 2, 0, 4, 0xF9, {0x00, 0x01}, "extended address, type 4"},
      // "G" counts as 16, so 0G is the byte 10; only the checksum decides.
      {":01000000" "0G" "EF\n", 1, 0, 0, 0xEF, {0x10}, "0G read as 10"},
      {":01FFFF0055AC\n", 1, 0xFFFF, 0, 0xAC, {0x55}, "highest 16-bit address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::istringstream in(c.line);
    // Starting from a filled record, a length or address that the read failed to set would show up
    // as 3 or 0x1234.
    HexRecord record = filled_record();
    in >> record;
    EXPECT_TRUE(in.good());
    EXPECT_EQ(record.length, c.length);
    EXPECT_EQ(record.address, c.address);
    EXPECT_EQ(record.type, c.type);
    EXPECT_EQ(record.checksum, c.checksum);
    EXPECT_NE(record.data, nullptr);  // a buffer of `length` bytes, even of none
    EXPECT_EQ(bytes_of(record), c.data);
  }
}

TEST(HexRecordParse, RefusedLinesLeaveTheStreamFailedAndTheRecordZero) {
  // The right checksum here is A6, so the row below that puts 00 in its place fails on the sum
  // alone.
  const std::string long_valid = valid_line(0, std::vector<std::uint8_t>(255, 0xA5), 0);
  struct Case {
    // A std::string rather than a char pointer, so that the row of NUL bytes keeps its full
    // length.
    std::string line;
    const char* why;
  } cases[] = {
      {":00000001FE\n", "checksum off by one"},
      {":0400000000010203F7\n", "data checksum off by one"},
      {":000000\n", "fewer than 5 pairs"},
      {":\n", "a colon alone"},
      {"\n", "a blank line"},
      {"00000001FF\n", "no colon"},
      {" :00000001FF\n", "a blank before the colon"},
      {";00000001FF\n", "another first character"},
      {":0100000001FF\n", "length byte says 1, no data pair"},
      {":00000001FF00\n", "length byte says 0, one pair too many"},
      {":0000000GFF\n", "G as a low digit of the type, sum not 0"},
      {":00000001F\n", "odd length: the line feed would be a digit"},
      {":00000001FFF\n", "odd length: one digit too many"},
      {":000000-1FF\n", "a minus sign: a negative pair"},
      {":00000001\x80\x80\n", "bytes from 0x80 up"},
      {":0000\xff" "001FF\n", "the byte 0xFF"},
      {std::string(":") + std::string(598, '0'), "599 characters, cut"},
      {std::string(":") + std::string(520, '0') + "\n", "261 pairs"},
      {long_valid.substr(0, long_valid.size() - 3) + "00\n", "255 bytes, wrong checksum"},
      {std::string("\0\0\0\0\0\0\0\0\0\0\0\n", 12), "NUL bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::istringstream in(c.line);
    HexRecord record = filled_record();
    in >> record;
    expect_refused(in, record);
  }
}

// The sum takes in 4 bytes ahead of the data, so 251 data bytes make 255, the last count that fits
// in 8 bits, and 252 make 256.
TEST(HexRecordParse, RecordsOfManyDataBytesCheckTheirWholeSum) {
  // With 252 to 255 data bytes the checksum covers more than 255 bytes.
  for (std::size_t size : {251u, 252u, 253u, 254u, 255u}) {
    SCOPED_TRACE(size);
    std::vector<std::uint8_t> data(size);
    // As 7 is odd, no value repeats within 256 bytes, so a byte lost or moved would show.
    for (std::size_t k = 0; k < size; ++k) data[k] = static_cast<std::uint8_t>(k * 7);
    const std::string line = valid_line(0xBEEF, data, 0);
    std::istringstream in(line);
    HexRecord record;
    in >> record;
    ASSERT_TRUE(in.good());
    EXPECT_EQ(bytes_of(record), data);
    // Writing the record out again compares address, type and checksum in one go.
    EXPECT_EQ(line_of(record), line);

    // One data byte changed: the sum is no longer 0.
    std::string broken = line;
    // Index 9 is the first data digit, after the colon, 2 length, 4 address and 2 type digits. The
    // first byte is 00, so it becomes 10 and the sum is off by 0x10.
    broken[9] = broken[9] == '0' ? '1' : '0';
    std::istringstream bad(broken);
    // The record still holds the accepted data, which the refusal has to clear.
    bad >> record;
    expect_refused(bad, record);
  }
}

TEST(HexRecordParse, LongLinesAreCutAt599Characters) {
  // 600 characters and a line feed: the first 599 are one refused line.
  std::string text = ":" + std::string(599, '0') + "\n:00000001FF\n";
  std::istringstream in(text);
  HexRecord record;
  in >> record;
  expect_refused(in, record);
  // Without this the next read would be refused for the stream's state and take no characters.
  in.clear();
  in >> record;  // the one character left, then the line feed: also refused
  expect_refused(in, record);
  in.clear();
  in >> record;
  // The cut line has been used up exactly, and reading is in step with the lines again.
  EXPECT_TRUE(in.good());
  EXPECT_EQ(record.type, RECORD_END);
}

TEST(HexRecordParse, StreamStates) {
  struct Case {
    const char* text;
    bool eof;
    bool fail;
    std::int16_t type;
    const char* why;
  } cases[] = {
      {":00000001FF\n", false, false, 1, "a whole line: the stream stays good"},
      {":00000001FF", true, false, 1, "a valid last line without line feed: only eof"},
      {":00000001FE", true, true, 0, "a refused last line without line feed still fails"},
      {"", true, true, 0, "nothing left to read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::istringstream in(c.text);
    HexRecord record;
    in >> record;
    EXPECT_EQ(in.eof(), c.eof);
    EXPECT_EQ(in.fail(), c.fail);
    // fail() is also true when badbit is set, so this pins the refusal to failbit alone.
    EXPECT_FALSE(in.bad());
    EXPECT_EQ(record.type, c.type);
  }
}

TEST(HexRecordParse, AStreamThatIsNotGoodIsNotRead) {
  std::istringstream in(":00000001FF\n");
  // eofbit alone leaves fail() false, so the failure checked below has to come from the read
  // itself.
  in.setstate(std::ios::eofbit);
  HexRecord record = filled_record();
  in >> record;
  expect_refused(in, record);
  in.clear();
  std::string rest;
  std::getline(in, rest);
  EXPECT_EQ(rest, ":00000001FF");  // nothing was taken
}

TEST(HexRecordParse, AReadReplacesTheOldBuffer) {
  std::istringstream in(":0400000000010203F6\n:020010000A0FD5\n");
  HexRecord record;
  in >> record;
  const std::uint8_t* first = record.data;
  ASSERT_NE(first, nullptr);
  // Taken before the second read, the copy must have a buffer of its own, or replacing the
  // record's buffer would change or free the bytes compared at the end.
  HexRecord copy = record;
  in >> record;
  EXPECT_EQ(bytes_of(record), (std::vector<std::uint8_t>{0x0A, 0x0F}));
  EXPECT_EQ(record.address, 0x10u);
  EXPECT_EQ(bytes_of(copy), (std::vector<std::uint8_t>{0, 1, 2, 3}));
}

}  // namespace
