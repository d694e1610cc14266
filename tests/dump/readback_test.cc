// readback_test.cc - reading read-backs: Intel HEX line checks, extended
// addresses, record order, and binary images.
#include "dump/readback.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "dump/readback_samples.h"
#include "test_support.h"

namespace {

// Checks that reading a read-back picks Intel HEX or binary from the content, places HEX data at
// its full addresses, and refuses bad lines with exact messages. All but the last test go through
// parse_readback_text, which returns the status, format, copied records and printed findings of
// one input; the last calls read_readback on paths in a temporary directory. Findings from text
// are compared as whole strings, so an extra or reworded message fails a test too. Tables of cases
// name the failing one through SCOPED_TRACE.
TEST(Readback, FormatIsHexWhenTheFirstNonBlankByteIsAColon) {
  struct Case {
    // A std::string, not a char pointer, because the NUL case needs an explicit length: as a C
    // string it would end before its colon.
    std::string input;
    ReadbackFormat format;
    const char* why;
  } cases[] = {
      {":00000001FF\n", ReadbackFormat::HEX, "a record first"},
      {" \t\r\n\n:00000001FF\n", ReadbackFormat::HEX, "blanks before the first record"},
      {std::string("\0:", 2), ReadbackFormat::BINARY, "a NUL is no blank"},
      {"x:00000001FF\n", ReadbackFormat::BINARY, "any other byte first"},
      {"", ReadbackFormat::BINARY, "nothing at all"},
      {"  \n", ReadbackFormat::BINARY, "blanks alone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(parse_readback_text(c.input).format, c.format);
  }
}

TEST(Readback, ByteOrderMarkBeforeAColonIsNoted) {
  // The mark's first byte, EF, is neither a blank nor ':', so the input is binary and still reads
  // without error. Only the note tells the user that HEX may have been meant.
  const Parsed marked = parse_readback_text("\xEF\xBB\xBF\r\n:00000001FF\r\n");
  EXPECT_EQ(marked.format, ReadbackFormat::BINARY);
  EXPECT_EQ(marked.status, ReadbackStatus::READ);
  EXPECT_EQ(marked.findings,
            "f: note: read as a binary image: a UTF-8 byte-order mark stands before its ':'; "
            "save it without the mark to have it read as Intel HEX\n");
  EXPECT_EQ(marked.runs.size(), 1u);  // all 18 bytes, as a binary image

  EXPECT_EQ(parse_readback_text("\xEF\xBB\xBFx:").findings, "");   // no ":" first after the mark
  EXPECT_EQ(parse_readback_text("\xEF\xBB:00").findings, "");       // no whole mark
}

TEST(Readback, HexRecordsComeSortedWithTheirLines) {
  const Parsed parsed = parse_readback_text(
      "\n"
      ":02001000AABB89\r\n"        // count 02, address 0010, type 00, AA BB, checksum 89
      ":0400000000010203f6\r\n"    // lowercase digits, address 0000
      "   :01000800FFF8  \r\n"     // blanks around a record, address 0008
      ":00000001FF");              // the end-of-file record, no line feed after it
  EXPECT_EQ(parsed.status, ReadbackStatus::READ);
  EXPECT_EQ(parsed.format, ReadbackFormat::HEX);
  EXPECT_EQ(parsed.findings, "");
  const std::vector<ReadRun> expected = {
      {0x0000, {0x00, 0x01, 0x02, 0x03}, 3},
      {0x0008, {0xFF}, 4},
      {0x0010, {0xAA, 0xBB}, 2},
  };
  EXPECT_EQ(parsed.runs, expected);
}

TEST(Readback, ExtendedAddressesPlaceTheDataRecordsThatFollow) {
  struct Case {
    const char* input;
    std::vector<ReadRun> runs;
    const char* why;
  } cases[] = {
      {":020000040001F9\n"   // linear base 0001 0000
       ":020010001122BB\n"   // 11 22 at offset 0010
       ":00000001FF\n",
       {{0x10010, {0x11, 0x22}, 2}},
       "type 04: the upper 16 bits"},
      {":020000021000EC\n"   // segment base 1000 * 16 = 0001 0000
       ":020010001122BB\n"
       ":00000001FF\n",
       {{0x10010, {0x11, 0x22}, 2}},
       "type 02: the segment times 16"},
      {":020000021000EC\n"
       ":02FFFF001122CD\n"   // offset FFFF: the second byte wraps to offset 0000
       ":00000001FF\n",
       {{0x10000, {0x22}, 2}, {0x1FFFF, {0x11}, 2}},
       "segment offsets wrap at 64 KiB: the record is split"},
      {":02000004FFFFFC\n"   // linear base FFFF 0000
       ":02FFFF001122CD\n"
       ":00000001FF\n",
       {{0x00000000, {0x22}, 2}, {0xFFFFFFFF, {0x11}, 2}},
       "linear addresses wrap at 4 GiB: the record is split"},
      {":0400000300001000E9\n"  // start segment address
       ":04000005000010AB3C\n"  // start linear address
       ":01000000AA55\n"
       ":00000001FF\n",
       {{0x0000, {0xAA}, 3}},
       "start addresses (03, 05) are passed over"},
      {":020000040001F9\n"
       ":020000040000FA\n"   // back to the lowest 64 KiB
       ":01000000AA55\n"
       ":00000001FF\n",
       {{0x0000, {0xAA}, 3}},
       "a later extended address replaces the earlier one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Parsed parsed = parse_readback_text(c.input);
    EXPECT_EQ(parsed.status, ReadbackStatus::READ);
    EXPECT_EQ(parsed.findings, "");
    EXPECT_EQ(parsed.runs, c.runs);
  }
}

TEST(Readback, EveryRefusedLineIsAnErrorAtItsLine) {
  // A sound record before the bad line makes the expected line number 2, which shows that lines
  // are counted and not just reported as 1.
  const std::string good = ":0400000000010203F6\n";  // 00 01 02 03 at 0000
  struct Case {
    std::string input;
    const char* findings;
    const char* why;
  } cases[] = {
      {good + ":0400000000010203F7\n:00000001FF\n",
       "f:2: error: bad checksum F7, expected F6\n", "checksum off by one"},
      {good + ":04000000000102G3F6\n:00000001FF\n", "f:2:16: error: bad digit 'G'\n"
       ":04000000000102G3F6\n"
       "               ^\n",
       "G is no digit here, though the line extractor would take it as 16"},
      {good + "  :0400000000 0102 03F6\n", "f:2:14: error: bad digit byte 20\n"
       "  :0400000000 0102 03F6\n"
       "             ^\n",
       "a blank inside a record, its column counted from the line's start"},
      {good + ":00000006FA\n", "f:2: error: unknown record type 06\n", "type 06"},
      {good, "f:1: error: missing end-of-file record\n", "the input ends without type 01"},
      {good + "\n\n", "f:1: error: missing end-of-file record\n",
       "the error names the last record, not the blank lines after it"},
      {good + "0400000000010203F6\n", "f:2:1: error: a record starts with ':', not '0'\n"
       "0400000000010203F6\n"
       "^\n",
       "no colon"},
      {good + ":040000000001020F6\n", "f:2: error: odd number of digits (17)\n", "odd digits"},
      {good + ":000000FF\n", "f:2: error: record of 4 bytes; a record has 5 to 260\n",
       "too few bytes"},
      {good + ":" + std::string(524, '0') + "\n",
       "f:2: error: record of 262 bytes; a record has 5 to 260\n", "too many bytes"},
      {good + ":" + std::string(700, '0') + "\n",
       "f:2: error: record too long: more than 600 characters\n", "a line longer than any record"},
      {good + ":0500000000010203F6\n", "f:2: error: length byte 05 but 4 data bytes\n",
       "length byte disagrees"},
      {good + ":03000004000102F6\n",
       "f:2: error: extended address record of 3 data bytes; it has 2\n",
       "extended address of the wrong length"},
  };
  // Several inputs have no end-of-file record either, yet one error is expected: the first refused
  // line hides what would follow. The order of checks matters as well. The record with length byte
  // 05 also has a wrong checksum, but only its length is reported. The 524 digits stay under the
  // 600-character limit and so reach the byte count, 262, while 700 digits do not.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Parsed parsed = parse_readback_text(c.input);
    EXPECT_EQ(parsed.status, ReadbackStatus::BAD);
    EXPECT_EQ(parsed.findings, c.findings);
  }
}

// Blanks before a record take no room of the line area, however many: the
// longest record (255 data bytes) still reads, and a column beyond them is
// told as it is in the line, the line shown cut before its kept blanks.
TEST(Readback, LeadingBlanksTakeNoRoomOfTheLineArea) {
  // The length byte FF is the only nonzero byte before the checksum, so the checksum is 01. With
  // 255 data bytes the record has 260 bytes, the upper limit, and takes 521 characters.
  const std::string longest = ":FF000000" + std::string(510, '0') + "01";  // 255 zero bytes
  // The counts lie on both sides of 64, the size of the runs in which blanks are dropped, and at
  // and far beyond the 600-character limit on a line.
  for (std::size_t blanks : {0u, 64u, 65u, 600u, 100000u}) {
    SCOPED_TRACE(blanks);
    const std::string lead = std::string(blanks / 2, ' ') + std::string(blanks - blanks / 2, '\t');
    // The end-of-file record gets the same blanks, so a second line has to cope with them as well
    // as the first.
    const Parsed parsed = parse_readback_text(lead + longest + "\n" + lead + ":00000001FF\n");
    EXPECT_EQ(parsed.status, ReadbackStatus::READ);
    EXPECT_EQ(parsed.findings, "");
    ASSERT_EQ(parsed.runs.size(), 1u);
    EXPECT_EQ(parsed.runs[0].bytes, std::vector<std::uint8_t>(255, 0));
  }
  // 1000 blanks: 960 dropped in runs of 64, the 40 after them shown.
  const Parsed bad = parse_readback_text(std::string(1000, ' ') + ":02000000000GFD\n:00000001FF\n");
  EXPECT_EQ(bad.status, ReadbackStatus::BAD);
  // The colon stands in column 1001 and G is the 12th character after it, hence 1013. The caret is
  // placed by the shortened line instead: 3 dots, 40 blanks, the colon and 11 digits make 55
  // characters before it. Here the very first record is bad, and the expected text also says why
  // the input was taken as HEX.
  EXPECT_EQ(bad.findings, "f:1:1013: error: bad digit 'G'\n"
                          "..." + std::string(40, ' ') + ":02000000000GFD\n" +
                          std::string(55, ' ') + "^\n"
                          "f: note: read as Intel HEX, since its first non-blank byte is ':'\n");
}

TEST(Readback, TextAfterTheEndOfFileRecordIsIgnoredWithANote) {
  const Parsed noted = parse_readback_text(":01000000AA55\n:00000001FF\n\n:01000100BB43\ngarbage\n");
  EXPECT_EQ(noted.status, ReadbackStatus::READ);
  EXPECT_EQ(noted.findings, "f:4: note: ignored: text after the end-of-file record\n");
  EXPECT_EQ(noted.runs, (std::vector<ReadRun>{{0x0000, {0xAA}, 1}}));

  // Blank lines after it are no text.
  EXPECT_EQ(parse_readback_text(":01000000AA55\n:00000001FF\r\n \r\n\r\n").findings, "");
}

TEST(Readback, BinaryImageHoldsByteNAtAddressN) {
  std::string input;
  // 7 and 256 have no common factor, so the first 256 bytes already take every value, line feeds
  // and colons included. The first byte is 0, which keeps the input binary.
  for (int i = 0; i < 600; ++i) input += static_cast<char>(i * 7);
  const Parsed parsed = parse_readback_text(input);
  EXPECT_EQ(parsed.status, ReadbackStatus::READ);
  EXPECT_EQ(parsed.format, ReadbackFormat::BINARY);
  EXPECT_EQ(parsed.findings, "");
  std::vector<std::uint8_t> joined;
  std::uint32_t next = 0;
  // How the image is cut into runs is left open; the runs only have to follow each other without a
  // gap and join up to the input.
  for (const ReadRun& run : parsed.runs) {
    EXPECT_EQ(run.address, next);  // contiguous, in order
    // A binary image has no lines, so 0 stands for none.
    EXPECT_EQ(run.line, 0u);
    next += static_cast<std::uint32_t>(run.bytes.size());
    joined.insert(joined.end(), run.bytes.begin(), run.bytes.end());
  }
  EXPECT_EQ(std::string(joined.begin(), joined.end()), input);

  EXPECT_TRUE(parse_readback_text("").runs.empty());
}

TEST(Readback, FileThatCannotBeReadIsUnreadable) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  dir.write("dump.hex", ":01000000AA55\n:00000001FF\n");
  const struct {
    // Owns the path, so the pointer from c_str() stays valid during the call.
    std::string name;
    const char* text;
  } cases[] = {
      {dir.file("missing.hex"), "can't read the file: No such file or directory"},
      {dir.path(), "can't read the file: Is a directory"},
  };
  for (const auto& c : cases) {
    const std::string& name = c.name;
    SCOPED_TRACE(name);
    List<ReadRecord> records;
    List<FileFinding> findings;
    ReadbackFormat format = ReadbackFormat::HEX;
    EXPECT_EQ(read_readback(name.c_str(), records, findings, format), ReadbackStatus::UNREADABLE);
    // An ASSERT, since the next line reads the first finding and needs one to be there.
    ASSERT_EQ(findings.count(), 1u);
    EXPECT_STREQ(findings.head()->element.text.text(), c.text);
    EXPECT_TRUE(records.is_empty());
  }
  List<ReadRecord> records;
  List<FileFinding> findings;
  // Starts as BINARY, so finding HEX afterwards shows that the call set it.
  ReadbackFormat format = ReadbackFormat::BINARY;
  EXPECT_EQ(read_readback(dir.file("dump.hex").c_str(), records, findings, format),
            ReadbackStatus::READ);
  EXPECT_EQ(format, ReadbackFormat::HEX);
  EXPECT_EQ(records.count(), 1u);
}

}  // namespace
