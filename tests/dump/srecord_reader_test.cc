// srecord_reader_test.cc - S-records read back: types, addresses, the count
// record, each refusal at its line, and text that is neither format.
#include "dump/srecord_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "dump/readback_samples.h"

namespace {

// Feeds text held in memory to parse_readback_text and compares the format, status, findings and
// runs that come back. The first test pins srecord_line to literal records, because later tests
// build their valid records with it and would otherwise rest on an unproved encoder. From there
// the tests move from recognising the format to reading runs, refusing malformed records and
// noting text that is neither format. Findings are compared as whole strings, so wording, line,
// column and caret position are all fixed here. The tests share no state and can run in any order.
TEST(SRecords, TheEncoderWritesRecordsAsProgrammersDo) {
  // S1, count 07, address 0000, data 00 01 03 02, checksum FF - 0D.
  EXPECT_EQ(srecord_line(1, 0, {0x00, 0x01, 0x03, 0x02}), "S107000000010302F2\r\n");
  // S0 header "HDR"; S9 with start address 0000; S5 counting one record.
  EXPECT_EQ(srecord_line(0, 0, {'H', 'D', 'R'}), "S00600004844521B\r\n");
  EXPECT_EQ(srecord_line(9, 0, {}), "S9030000FC\r\n");
  EXPECT_EQ(srecord_line(5, 1, {}), "S5030001FB\r\n");
}

TEST(SRecords, FormatIsSRecordsWhenTheFirstNonBlankBytesAreSAndADigit) {
  struct Case {
    std::string input;
    ReadbackFormat format;
    const char* why;
  } cases[] = {
      {"S9030000FC\n", ReadbackFormat::SRECORD, "an end record alone"},
      {" \r\n\tS00600004844521B\n", ReadbackFormat::SRECORD, "blanks before the first record"},
      {"Sx", ReadbackFormat::BINARY, "no digit after the S"},
      {"S", ReadbackFormat::BINARY, "an S alone"},
      {"s9030000FC\n", ReadbackFormat::BINARY, "a lowercase s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Only the format is compared: these rows say nothing about whether the input is then read or
    // refused.
    EXPECT_EQ(parse_readback_text(c.input).format, c.format);
  }
}

TEST(SRecords, DataRecordsOfEveryAddressWidthComeSortedWithTheirLines) {
  // The trailing numbers are the line numbers expected in the runs, so adding or moving a record
  // shifts them. The count record must say 5: two S1, one S2 and two S3 records come before it,
  // and the S0 header isn't counted.
  const Parsed parsed = parse_readback_text(srecord_line(0, 0, {'H', 'D', 'R'}) +           // 1: header, passed over
                              srecord_line(1, 0x0010, {0xAA, 0xBB}) +          // 2
                              "\r\n" +                                 // 3: a blank line
                              "  " + srecord_line(1, 0x0000, {0x00, 0x01}) +   // 4: indented
                              srecord_line(2, 0x012345, {0x11}) +              // 5: 24-bit address
                              srecord_line(3, 0x89ABCDEF, {0x22}) +            // 6: 32-bit address
                              srecord_line(3, 0xFFFFFFFF, {0x33, 0x44}) +      // 7: wraps to 0
                              srecord_line(5, 5, {}) +                         // 8: five data records
                              srecord_line(7, 0, {}));                         // 9: the end, no data
  EXPECT_EQ(parsed.status, ReadbackStatus::READ);
  EXPECT_EQ(parsed.format, ReadbackFormat::SRECORD);
  EXPECT_EQ(parsed.findings, "");
  const std::vector<ReadRun> expected = {
      {0x00000000, {0x00, 0x01}, 4}, {0x00000000, {0x44}, 7},      {0x00000010, {0xAA, 0xBB}, 2},
      {0x00012345, {0x11}, 5},       {0x89ABCDEF, {0x22}, 6},      {0xFFFFFFFF, {0x33}, 7},
  };
  EXPECT_EQ(parsed.runs, expected);
}

TEST(SRecords, EachRefusalIsAnErrorAtItsLine) {
  const std::string data = srecord_line(1, 0, {0x00, 0x01});
  const std::string end = srecord_line(9, 0, {});
  struct Case {
    std::string input;
    const char* findings;
    const char* why;
  } cases[] = {
      {data + "x9030000FC\r\n", "f:2:1: error: a record starts with 'S', not 'x'\nx9030000FC\n^\n",
       "a line that is no record"},
      {data + "SX030000FC\r\n",
       "f:2:2: error: the record type is a digit 0 to 9, not 'X'\nSX030000FC\n ^\n",
       "a type that is no digit"},
      {data + "S\r\n", "f:2:2: error: the record type is a digit 0 to 9, not missing\nS\n ^\n",
       "no type"},
      {data + "S4030000FC\r\n" + end, "f:2: error: unknown record type S4\n", "S4"},
      {data + "S9030G00FC\r\n", "f:2:6: error: bad digit 'G'\nS9030G00FC\n     ^\n",
       "a bad digit, at its column"},
      {data + "S9030000F\r\n", "f:2: error: odd number of digits (7)\n", "an odd digit count"},
      {data + "S9\r\n", "f:2: error: no count byte\n", "a type alone"},
      {data + "S9040000FC\r\n", "f:2: error: count byte 04 but 3 bytes after it\n",
       "a count that disagrees"},
      {data + "S9020000\r\n", "f:2: error: record of 2 bytes after its count; an S9 record has at "
                              "least 3\n",
       "too short for its address"},
      {data + "S9030000FD\r\n", "f:2: error: bad checksum FD, expected FC\n", "a bad checksum"},
      {data + srecord_line(5, 2, {}) + end,
       "f:2: error: count record of 2 data records, but 1 comes before it\n",
       "a count record that disagrees"},
      {data,
       "f:1: note: no end record (S7, S8 or S9) and no count record (S5 or S6) after the last "
       "data record: read as it is, though a file cut short can't be told from a whole one\n",
       "neither an end nor a count record: read, with a note"},
      {data + srecord_line(5, 1, {}), "", "a count record that matches, as the end: whole"},
      {data + srecord_line(5, 1, {}) + srecord_line(1, 2, {0x03}),
       "f:3: note: no end record (S7, S8 or S9) and no count record (S5 or S6) after the last "
       "data record: read as it is, though a file cut short can't be told from a whole one\n",
       "a data record after the count: not proved whole"},
      {data + srecord_line(5, 3, {}), "f:2: error: count record of 3 data records, but 1 comes "
                                      "before it\n",
       "a count record that disagrees, with no end record: still an error"},
      {data + end + "\x1A", "f:3: note: ignored: text after the end record\n",
       "text after the end: a note"},
      {"S1\x01\x02\x03", "f:1:3: error: bad digit byte 01\nS1???\n  ^\n"
                         "f: note: read as S-records, since its first non-blank bytes are 'S' and "
                         "a digit\n",
       "a binary image that starts with S and a digit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Parsed parsed = parse_readback_text(c.input);
    EXPECT_EQ(parsed.format, ReadbackFormat::SRECORD);
    EXPECT_EQ(parsed.findings, c.findings);
    const bool noted_only = std::string(c.findings).find("error") == std::string::npos;
    EXPECT_EQ(parsed.status, noted_only ? ReadbackStatus::READ : ReadbackStatus::BAD);
  }
}

TEST(SRecords, TextThatIsNeitherFormatIsNotedAsReadAsABinaryImage) {
  const char note[] =
      "f: note: read as a binary image, though it holds text alone: it is neither Intel HEX nor "
      "S-records, and its characters are taken as the bytes of the chip\n";
  const Parsed dump = parse_readback_text("0000: 00 01 03 02 06 07 05 04\r\n");  // an ASCII hex dump
  EXPECT_EQ(dump.format, ReadbackFormat::BINARY);
  EXPECT_EQ(dump.status, ReadbackStatus::READ);
  EXPECT_EQ(dump.findings, note);
  EXPECT_EQ(parse_readback_text("S").findings, note);
  // The explicit length 6 keeps the NUL in the string. Without it the constructor would stop at
  // the NUL and pass five characters of plain text.
  EXPECT_EQ(parse_readback_text(std::string("00 01\0", 6)).findings, "");  // a NUL is no text
  EXPECT_EQ(parse_readback_text("00 01 \x80").findings, "");
  EXPECT_EQ(parse_readback_text("").findings, "");  // nothing to take for text
}

}  // namespace
