// image_compare_test.cc - read-backs against an image: equal, differing,
// short, overlapping, and with bytes beyond the image.
#include "check/image_compare.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The image of "A0A1&D0" and "A1D1" over four addresses: 00 00 02 03.
const std::vector<std::uint8_t> kImage = {0x00, 0x00, 0x02, 0x03};

// Builds the expected image from the vector's own data pointer, making no copy here, so the vector
// has to outlive the comparison. The eight entries after the size stand for D0 up to D7; a null
// entry, as for D2 and D3, is what the findings call "set by no string".
ExpectedImage expected(const std::vector<std::uint8_t>& bytes) {
  return ExpectedImage{bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                       {"A0A1&D0", "A1D1", nullptr, nullptr, nullptr, nullptr, nullptr, ""}};
}

// The two fields are checked apart because they can disagree: records that overlap with different
// bytes give an error finding, yet same stays true when the bytes that count in the end are the
// image's.
struct Outcome {
  bool same;
  std::string findings;
};

// Reads the input as a read-back and compares it; the findings are printed
// for the file "f".
Outcome compare(const std::string& input, const std::vector<std::uint8_t>& image = kImage) {
  std::istringstream in(input);
  List<ReadRecord> records;
  List<FileFinding> findings;
  ReadbackFormat format;
  // EXPECT rather than ASSERT, since a fatal gtest assertion can't be used in a function that
  // returns a value. On a failed parse the comparison still runs, on whatever records were read.
  EXPECT_EQ(parse_readback(in, records, findings, format), ReadbackStatus::READ);
  // The comparison gets the same list the parser was given, so findings of both steps end up in
  // one text. It has to run before the loop below, which is why the text starts empty and is
  // filled in last.
  Outcome outcome{compare_readback(records, expected(image), findings), ""};
  std::ostringstream out;
  // Printed in list order without sorting, so the expected texts of the tests also fix the order
  // in which findings are added.
  for (ListNode<FileFinding>* node = findings.head(); node; node = node->next) {
    print_finding(out, "f", node->element);
  }
  outcome.findings = out.str();
  return outcome;
}

// The Intel HEX end record (type 01). As this is a plain array, a case has to wrap it in
// std::string before joining it to a literal.
const char kEnd[] = ":00000001FF\r\n";

// The same four bytes in three forms give the same note. Binary inputs need the explicit length 4,
// as a string made from the bare literal would end at its first zero byte. In the last case 0002
// to 0003 come before 0000 to 0001, so the order of the records must not matter.
TEST(ImageCompare, ReadBacksOfTheImage) {
  struct Case {
    std::string input;
    const char* why;
  } cases[] = {
      {":0400000000000203F7\r\n" + std::string(kEnd), "Intel HEX as fusemill writes it"},
      {std::string("\0\0\2\3", 4), "binary"},
      {":020002000203F7\r\n:020000000000FE\r\n" + std::string(kEnd), "records out of order"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Outcome outcome = compare(c.input);
    EXPECT_TRUE(outcome.same);
    EXPECT_EQ(outcome.findings, "f: note: holds the image: 4 bytes, 0000 to 0003\n");
  }
}

// Findings about the whole file come first, then one for each address, its bits named from the
// highest down. In the swap case only 0003 differs: 03 with D0 and D7 exchanged is 82, while 00,
// 00 and 02 have both bits clear and read the same either way. A HEX finding carries the line of
// its record; a binary one has no line to name.
TEST(ImageCompare, DifferingAddressesNameTheirBitsAndStrings) {
  struct Case {
    std::string input;
    const char* findings;
    const char* why;
  } cases[] = {
      {":0400000000000201F9\r\n" + std::string(kEnd),
       "f: error: the chip was not erased before burning: the one differing bit reads 0 where 1 "
       "was meant\n"
       "f:1: error: address 0003 reads 01, expected 03: D1 set by A1D1\n",
       "one bit flipped"},
      {std::string("\0\0\2\x82", 4),
       "f: error: data lines D0 and D7 are swapped: every byte reads as the image's with D0 and "
       "D7 exchanged, a wiring fault of the socket, adapter or board\n"
       "f: error: address 0003 reads 82, expected 03: D7 set by no string; D0 set by A0A1&D0\n",
       "two bits of a binary image, one that no string sets"},
      {":020000000000FE\r\n:0100020003FA\r\n" + std::string(kEnd),
       "f: error: the file is shorter than the image: it ends after 0002, and the byte at 0003 "
       "is missing\n"
       "f:2: error: address 0002 reads 03, expected 02: D0 set by A0A1&D0\n",
       "a shorter file: the end it misses is told once, the addresses before it one by one"},
      {":020000000000FE\r\n:0100030003F9\r\n" + std::string(kEnd),
       "f: error: address 0002 reads --, expected 02\n",
       "a hole within the file is no short file"},
      {"", "f: error: the file is shorter than the image: it holds no byte, and the 4 bytes from "
           "0000 to 0003 are missing\n",
       "an empty file covers nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Outcome outcome = compare(c.input);
    EXPECT_FALSE(outcome.same);
    // The whole text is compared, so an additional finding fails the case as surely as a missing
    // one.
    EXPECT_EQ(outcome.findings, c.findings);
  }
}

// Each byte should be 01 and reads 00, so every differing address has exactly one differing bit
// and the 31 in the summary counts both.
TEST(ImageCompare, AtMostSixteenDifferencesAreListed) {
  const std::vector<std::uint8_t> image(32, 0x01);
  std::string zeros(32, '\0');
  zeros[5] = 1;  // one address right, so 31 differ
  const Outcome outcome = compare(zeros, image);
  EXPECT_FALSE(outcome.same);
  std::string expected_text;
  // Runs to 17, not 16, because address 5 is skipped: 0000 to 0010 without 0005 makes the 16
  // listed addresses, and 31 - 16 leaves the 15 of the closing note.
  for (unsigned address = 0; address < 17; ++address) {
    if (address == 5) continue;
    char line[96];
    std::snprintf(line, sizeof line,
                  "f: error: address %04X reads 00, expected 01: D0 set by A0A1&D0\n", address);
    expected_text += line;
  }
  // The summary goes in front of the address lines although it counts all 31 bits, those of the
  // unlisted addresses too.
  expected_text =
      "f: error: the chip was not erased before burning: each of the 31 differing bits reads 0 "
      "where 1 was meant\n" +
      expected_text + "f: note: 15 more differing addresses\n";
  EXPECT_EQ(outcome.findings, expected_text);
}

TEST(ImageCompare, OverlappingRecords) {
  struct Case {
    std::string input;
    bool same;
    const char* findings;
    const char* why;
  } cases[] = {
      {":02000200020FEB\r\n:0400000000000203F7\r\n" + std::string(kEnd), true,
       "f:2: error: record overlaps line 1 at 0002 to 0003 with different bytes\n"
       "f: note: holds the image: 4 bytes, 0000 to 0003\n",
       "different bytes are an error even where the later line's bytes are the image's"},
      {":0400000000000203F7\r\n:02000200020FEB\r\n" + std::string(kEnd), false,
       "f:2: error: record overlaps line 1 at 0002 to 0003 with different bytes\n"
       "f: error: cells not programmed, a failed or weak burn: each of the 2 differing bits reads "
       "1 where 0 was meant\n"
       "f:2: error: address 0003 reads 0F, expected 03: D3 set by no string; D2 set by no "
       "string\n",
       "the later line's byte is the one compared"},
      {":0400000000000203F7\r\n:010003000FED\r\n:0400000000000203F7\r\n" + std::string(kEnd),
       true,
       "f:3: warning: record overlaps line 1 at 0000 to 0003; the bytes agree\n"
       "f:3: error: record overlaps line 2 at 0003 with different bytes\n"
       "f: note: holds the image: 4 bytes, 0000 to 0003\n",
       "a later line that agrees with an earlier one still outranks a line between them"},
      {":0400000000000203F7\r\n:0410000000000000EC\r\n:010003000FED\r\n" + std::string(kEnd),
       false,
       "f:3: error: record overlaps line 1 at 0003 with different bytes\n"
       "f: error: cells not programmed, a failed or weak burn: each of the 2 differing bits reads "
       "1 where 0 was meant\n"
       "f:3: error: address 0003 reads 0F, expected 03: D3 set by no string; D2 set by no "
       "string\n"
       "f: note: the 4 bytes beyond the image are blank (00)\n",
       "a patch at the end of the file over a record far before it, another between"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Outcome outcome = compare(c.input);
    // An overlap error alone doesn't make this false; the first and third cases have one and still
    // hold the image.
    EXPECT_EQ(outcome.same, c.same);
    EXPECT_EQ(outcome.findings, c.findings);
  }
  // Records of one address are taken in line order, so line 3 comes before
  // line 2; a finding stands at the later line of its pair and names the
  // other.
  const Outcome agreeing =
      compare(":0400000000000203F7\r\n:0100030003F9\r\n:0400000000000203F7\r\n" +
              std::string(kEnd));
  EXPECT_TRUE(agreeing.same);
  EXPECT_EQ(agreeing.findings,
            "f:3: warning: record overlaps line 1 at 0000 to 0003; the bytes agree\n"
            "f:3: warning: record overlaps line 2 at 0003; the bytes agree\n"
            "f: note: holds the image: 4 bytes, 0000 to 0003\n");
}

// Overlapping records are listed as the differing addresses are: 16 a file,
// then one note; a million of them no longer print a line each.
TEST(ImageCompare, AtMostSixteenOverlapsAreListed) {
  std::string input;
  for (int k = 0; k < 18; ++k) input += ":0400000000000203F7\r\n";  // lines 1 to 18 agree
  input += ":010003000FED\r\n:010003000FED\r\n";                      // 19 differs, 20 agrees with it
  const Outcome outcome = compare(input + kEnd);
  std::string expected_text;
  for (int line = 2; line <= 17; ++line) {
    expected_text += "f:" + std::to_string(line) + ": warning: record overlaps line " +
                     std::to_string(line - 1) + " at 0000 to 0003; the bytes agree\n";
  }
  expected_text +=
      "f: note: 3 more records overlap an earlier one, 1 of them with different bytes\n"
      "f: error: cells not programmed, a failed or weak burn: each of the 2 differing bits reads "
      "1 where 0 was meant\n"
      "f:20: error: address 0003 reads 0F, expected 03: D3 set by no string; D2 set by no "
      "string\n";
  EXPECT_FALSE(outcome.same);
  EXPECT_EQ(outcome.findings, expected_text);
}

// The tail starts at 0004, right after the image. Six FF bytes therefore put the stray one at
// 000A, and seven 00 bytes put the first FF at 000B. In that mix 00 is taken as blank, being the
// more common by 7 to 5, and the 5 FF bytes are the ones reported.
TEST(ImageCompare, BytesBeyondTheImage) {
  struct Case {
    std::string tail;  // binary bytes after the four of the image
    const char* finding;
    const char* why;
  } cases[] = {
      {std::string(12, '\xFF'), "f: note: the 12 bytes beyond the image are blank (FF)\n",
       "erased: all FF"},
      {std::string(12, '\0'), "f: note: the 12 bytes beyond the image are blank (00)\n",
       "all 00"},
      {std::string(6, '\xFF') + "\x12" + std::string(5, '\xFF'),
       "f: warning: 1 of the 12 bytes beyond the image are not blank (FF), the first at 000A\n",
       "one stray byte"},
      {std::string(7, '\0') + std::string(5, '\xFF'),
       "f: warning: 5 of the 12 bytes beyond the image are not blank (00), the first at 000B\n",
       "a mix of FF and 00 is measured against the more common"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Outcome outcome = compare(std::string("\0\0\2\3", 4) + c.tail);
    // Bytes beyond the image change the findings but not the result, even when they aren't blank.
    EXPECT_TRUE(outcome.same);
    EXPECT_EQ(outcome.findings,
              "f: note: holds the image: 4 bytes, 0000 to 0003\n" + std::string(c.finding));
  }
  // Beyond bytes far up, from an extended address, are counted once each even
  // where two records overlap.
  const Outcome high = compare(":0400000000000203F7\r\n:020000040001F9\r\n:02000000FFFF00\r\n"
                               ":01000100FFFF\r\n" + std::string(kEnd));
  EXPECT_EQ(high.findings,
            "f:4: warning: record overlaps line 3 at 10001; the bytes agree\n"
            "f: note: holds the image: 4 bytes, 0000 to 0003\n"
            "f: note: the 2 bytes beyond the image are blank (FF)\n");
}

}  // namespace
