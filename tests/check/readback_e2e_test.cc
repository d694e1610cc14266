// readback_e2e_test.cc - fusemill-check -v and -t, the real binary in a fresh
// directory: whole stdout, exit code, empty stderr, and no file written.
//
// Every case checks the same design, a 4-bit Gray code converter of 16
// bytes, against read-backs written here byte for byte; the HEX lines come
// from a small encoder of this file, pinned to literal lines where it
// matters.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dump/readback_samples.h"
#include "e2e_helper.h"

namespace {

// The strings are in postfix order: "A3 A2 | A3 A2 & ! &" is (A3 or A2) and not (A3 and A2), so D2
// is the exclusive or of A3 and A2. At address 5, binary 0101, D3 is 0 and D2, D1 and D0 are 1,
// which gives 07. The order counts as well: D1's string is the third, hence "argument 3" in the
// findings.
const std::vector<std::string> kDesign = {
    "A3 D3",
    "A3 A2 | A3 A2 & ! & D2",
    "A2 A1 | A2 A1 & ! & D1",
    "A1 A0 | A1 A0 & ! & D0",
    "-iout.hex",
};
// The Gray code of each address 0 to F.
const std::vector<std::uint8_t> kGray = {0x00, 0x01, 0x03, 0x02, 0x06, 0x07, 0x05, 0x04,
                                         0x0C, 0x0D, 0x0F, 0x0E, 0x0A, 0x0B, 0x09, 0x08};
// A literal, so that a mistake in `line` can't hide in it. The count 10 and the data, 0 to F in
// another order with the sum 78, add up to 88, and 100 less 88 is the checksum 78, all in
// hexadecimal.
const char kGrayLine[] = ":1000000000010302060705040C0D0F0E0A0B090878\r\n";
const char kEnd[] = ":00000001FF\r\n";

// One Intel HEX line: count, address, type, data, checksum, CR LF.
std::string line(std::uint16_t address, const std::vector<std::uint8_t>& data,
                 std::uint8_t type = 0) {
  static const char DIGITS[] = "0123456789ABCDEF";
  // `type` 0 is data; the cases also use 2 and 4 for address bases, 5 for a start address, and 6,
  // which the checker must refuse. The address goes in high byte first.
  std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(data.size()),
                                     static_cast<std::uint8_t>(address >> 8),
                                     static_cast<std::uint8_t>(address & 0xFF), type};
  bytes.insert(bytes.end(), data.begin(), data.end());
  unsigned sum = 0;
  for (std::uint8_t byte : bytes) sum += byte;
  // The checksum makes the whole record add up to 0 modulo 256: line(0, {}, 5) sums to 05 and gets
  // FB. Where the sum ends in 00 the subtraction gives 0x100, and the cast keeps 00.
  bytes.push_back(static_cast<std::uint8_t>(0x100 - (sum & 0xFF)));
  std::string text = ":";
  for (std::uint8_t byte : bytes) {
    text += DIGITS[byte >> 4];
    text += DIGITS[byte & 15];
  }
  return text + "\r\n";
}

// The Gray code as a programmer saves it in S-records: a header, two data
// records of 8 bytes, the end.
const char kGraySrec[] =
    "S00600004844521B\r\n"                     // S0, "HDR"
    "S10B00000001030206070504D8\r\n"           // S1 at 0000: 00 01 03 02 06 07 05 04
    "S10B00080C0D0F0E0A0B090890\r\n"           // S1 at 0008: 0C 0D 0F 0E 0A 0B 09 08
    "S9030000FC\r\n";                          // S9: the end

std::vector<std::uint8_t> gray_with(std::size_t address, std::uint8_t value) {
  // A copy, so `kGray` stays as it is. `address` must be below 16, since the index isn't checked.
  // gray_with(5, 0x05) turns 07 into 05, which clears D1 alone: one bit that reads 0 for 1.
  std::vector<std::uint8_t> bytes = kGray;
  bytes[address] = value;
  return bytes;
}

std::vector<std::uint8_t> slice(std::size_t from, std::size_t count,
                                const std::vector<std::uint8_t>& bytes = kGray) {
  // `from` plus `count` must not go past the end of the vector, or the iterators are invalid.
  // slice(8, 8) is the second half of the Gray code.
  return std::vector<std::uint8_t>(bytes.begin() + from, bytes.begin() + from + count);
}

std::string binary(const std::vector<std::uint8_t>& bytes) {
  // The length comes from the iterators: the Gray code starts with 00, which would end a C string
  // at once.
  return std::string(bytes.begin(), bytes.end());
}

struct File {
  std::string name;
  std::string bytes;
};

// The design's arguments first, so that their numbers in findings and the
// summary don't depend on the switches.
E2eResult run_check(const E2eSandbox& box, const std::vector<std::string>& switches) {
  std::vector<std::string> args = kDesign;
  args.insert(args.end(), switches.begin(), switches.end());
  return box.run_program(e2e_check_binary(), args);
}

TEST(ReadbackE2e, ReadBacksVerifiedWithTheirFindingsAndExitCodes) {
  // Starts at the colon, so that each case can put its own file name in front.
  const std::string kHolds = ": note: holds the image: 16 bytes, 0000 to 000F\n";
  const std::string kD1 = "D1 set by argument 3";  // by its place, not quoted whole
  // The file's name takes the first 8 characters, which the wildcard case cuts off to put
  // "dumps/chip2.hex" there. The bit meant is D1 at address 5: 05 read for 07.
  const std::string kNotErased =
      "dump.hex: error: the chip was not erased before burning: the one differing bit reads 0 "
      "where 1 was meant\n";
  // The expected text is the whole of stdout, so the order of the findings counts too: a diagnosis
  // stands before the address it explains. Line and column count from 1: the "O" of the Intel HEX
  // bad digit case follows the colon, 8 header digits and 30 data digits, so it is at column 40.
  struct Case {
    const char* why;
    std::vector<File> files;
    std::vector<std::string> switches;  // after -q
    // Addresses in the texts are those of the file. With 16 bytes before the image, the wrong byte
    // of address 0005 is told as 0015. In the longer file that isn't blank, 16 bytes at 0010 and 4
    // at 0020 make the 20 beyond the image, and the 00 among them lies at 0021.
    std::string out;
    // 0 when the image is held with no more than notes, 1 for a warning or a difference, 2 when a
    // read-back can't be read, found or is not named. In the last case a good dump doesn't make up
    // for a pattern without a match and an empty -v.
    int exit_code;
  } cases[] = {
      {"equal, Intel HEX", {{"dump.hex", kGrayLine + std::string(kEnd)}}, {"-vdump.hex"},
       "dump.hex" + kHolds, 0},
      {"equal, binary", {{"dump.bin", binary(kGray)}}, {"-vdump.bin"}, "dump.bin" + kHolds, 0},
      {"one bit flipped",
       {{"dump.hex", line(0, gray_with(5, 0x05)) + kEnd}},
       {"-vdump.hex"},
       kNotErased + "dump.hex:1: error: address 0005 reads 05, expected 07: " + kD1 + "\n", 1},
      {"bad checksum",
       {{"dump.hex", ":1000000000010302060705040C0D0F0E0A0B090879\r\n" + std::string(kEnd)}},
       {"-vdump.hex"}, "dump.hex:1: error: bad checksum 79, expected 78\n", 2},
      {"bad digit",
       {{"dump.hex", line(0, {}, 5) + ":1000000000010302060705040C0D0F0E0A0B09O878\r\n" + kEnd}},
       {"-vdump.hex"},
       "dump.hex:2:40: error: bad digit 'O'\n"
       ":1000000000010302060705040C0D0F0E0A0B09O878\n"
       "                                       ^\n",
       2},
      {"equal, S-records", {{"dump.s19", kGraySrec}}, {"-vdump.s19"}, "dump.s19" + kHolds, 0},
      {"equal, S-records with 24-bit addresses",
       {{"dump.s28", srecord_line(2, 0, slice(0, 8)) + srecord_line(2, 8, slice(8, 8)) + srecord_line(8, 0, {})}},
       {"-vdump.s28"}, "dump.s28" + kHolds, 0},
      {"one bit flipped, S-records: the line of its record",
       {{"dump.s19", srecord_line(1, 0, slice(0, 8)) + srecord_line(1, 8, slice(8, 8, gray_with(13, 0x09))) +
                         srecord_line(9, 0, {})}},
       {"-vdump.s19"},
       "dump.s19: error: the chip was not erased before burning: the one differing bit reads 0 "
       "where 1 was meant\n"
       "dump.s19:2: error: address 000D reads 09, expected 0B: " + kD1 + "\n",
       1},
      {"S-records, bad checksum",
       {{"dump.s19", "S10B00000001030206070504D9\r\n" + srecord_line(9, 0, {})}},
       {"-vdump.s19"}, "dump.s19:1: error: bad checksum D9, expected D8\n", 2},
      {"S-records, a bad digit",
       {{"dump.s19", "S00600004844521B\r\nS10B00000001030206O70504D8\r\n"}},
       {"-vdump.s19"},
       "dump.s19:2:19: error: bad digit 'O'\n"
       "S10B00000001030206O70504D8\n"
       "                  ^\n",
       2},
      {"S-records without an end record", {{"dump.s19", srecord_line(1, 0, kGray)}}, {"-vdump.s19"},
       "dump.s19:1: note: no end record (S7, S8 or S9) and no count record (S5 or S6) after the "
       "last data record: read as it is, though a file cut short can't be told from a whole one\n"
       "dump.s19" + kHolds, 0},
      {"S-records that end on their count record",
       {{"dump.s19", srecord_line(1, 0, kGray) + srecord_line(5, 1, {})}}, {"-vdump.s19"},
       "dump.s19" + kHolds, 0},
      {"a binary image that starts with ':'",
       {{"dump.bin", ":\x01\x03\x02" + binary(slice(4, 12))}},
       {"-vdump.bin"},
       "dump.bin:1:2: error: bad digit byte 01\n"
       ":???????????\n"  // control bytes shown as "?", up to the 0A that ends the line
       " ^\n"
       "dump.bin: note: read as Intel HEX, since its first non-blank byte is ':'\n",
       2},
      {"unknown record type",
       {{"dump.hex", kGrayLine + line(0, {}, 6) + kEnd}},
       {"-vdump.hex"}, "dump.hex:2: error: unknown record type 06\n", 2},
      {"missing end-of-file record", {{"dump.hex", kGrayLine}}, {"-vdump.hex"},
       "dump.hex:1: error: missing end-of-file record\n", 2},
      {"a file that isn't there", {}, {"-vnone.hex"},
       "none.hex: error: can't read the file: No such file or directory\n", 2},
      {"records out of order",
       {{"dump.hex", line(8, slice(8, 8)) + line(0, slice(0, 8)) + kEnd}},
       {"-vdump.hex"}, "dump.hex" + kHolds, 0},
      {"overlapping records, equal",
       {{"dump.hex", kGrayLine + line(4, slice(4, 2)) + kEnd}},
       {"-vdump.hex"},
       "dump.hex:2: warning: record overlaps line 1 at 0004 to 0005; the bytes agree\n"
       "dump.hex" + kHolds,
       1},
      {"overlapping records, different",
       {{"dump.hex", kGrayLine + line(4, {0x06, 0x05}) + kEnd}},
       {"-vdump.hex"},
       "dump.hex:2: error: record overlaps line 1 at 0004 to 0005 with different bytes\n" +
           kNotErased + "dump.hex:2: error: address 0005 reads 05, expected 07: " + kD1 + "\n",
       1},
      {"the image at an offset of whole images but for one address: compared there",
       {{"dump.bin", std::string(16, '\0') + binary(gray_with(5, 0x05))}},
       {"-vdump.bin"},
       "dump.bin: error: the file holds the image at 0010 to 001F, not at 0000, but for 1 "
       "address: address line A4 was held high while burning, or the image was burned at offset "
       "0010\n"
       "dump.bin: error: address 0015 reads 05, expected 07: " + kD1 + "\n",
       1},
      {"a shorter file", {{"dump.bin", binary(slice(0, 14))}}, {"-vdump.bin"},
       "dump.bin: error: the file is shorter than the image: it ends after 000D, and the 2 bytes "
       "from 000E to 000F are missing\n",
       1},
      {"a longer file, blank FF",
       {{"dump.bin", binary(kGray) + std::string(48, '\xFF')}},
       {"-vdump.bin"},
       "dump.bin" + kHolds + "dump.bin: note: the 48 bytes beyond the image are blank (FF)\n", 0},
      {"a longer file, blank 00",
       {{"dump.bin", binary(kGray) + std::string(48, '\0')}},
       {"-vdump.bin"},
       "dump.bin" + kHolds + "dump.bin: note: the 48 bytes beyond the image are blank (00)\n", 0},
      {"a longer file, not blank",
       {{"dump.hex", kGrayLine + line(0x10, std::vector<std::uint8_t>(16, 0xFF)) +
                         line(0x20, {0xFF, 0x00, 0xFF, 0xFF}) + kEnd}},
       {"-vdump.hex"},
       "dump.hex" + kHolds +
           "dump.hex: warning: 1 of the 20 bytes beyond the image are not blank (FF), the "
           "first at 0021\n",
       1},
      {"extended address records",
       {{"dump.hex", line(0, {0x00, 0x00}, 4) +       // linear base 0000 0000
                         line(0, {0x00, 0x00}, 2) +   // segment 0000: the same base
                         kGrayLine +
                         line(0, {0x00, 0x01}, 4) +   // linear base 0001 0000
                         line(0, std::vector<std::uint8_t>(16, 0xFF)) +
                         line(0, {0x00, 0x00, 0x00, 0x00}, 5) +  // a start address
                         kEnd}},
       {"-vdump.hex"},
       "dump.hex" + kHolds + "dump.hex: note: the 16 bytes beyond the image are blank (FF)\n",
       0},
      {"text after the end-of-file record",
       {{"dump.hex", kGrayLine + std::string(kEnd) + "\x1A"}},
       {"-vdump.hex"},
       "dump.hex:3: note: ignored: text after the end-of-file record\ndump.hex" + kHolds,
       0},
      {"a wildcard over two dumps",
       {{"dumps/chip2.hex", line(0, gray_with(5, 0x05)) + kEnd},
        {"dumps/chip1.hex", kGrayLine + std::string(kEnd)},
        {"dumps/chip3.bin", binary(kGray)}},
       {"-vdumps/*.hex"},
       "dumps/chip1.hex" + kHolds +
           "dumps/chip2.hex" + kNotErased.substr(8) +
           "dumps/chip2.hex:1: error: address 0005 reads 05, expected 07: " + kD1 + "\n",
       1},
      {"-v repeated, a pattern that matches nothing, and an empty -v",
       {{"dump.bin", binary(kGray)}},
       {"-vdump.bin", "-v*.hex", "-v"},
       "dump.bin" + kHolds +
           "fusemill-check: error: no file matches \"*.hex\"\n"
           "fusemill-check: error: -v names no read-back file\n",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    E2eSandbox box;
    for (const File& file : c.files) {
      // The directory is what stands before the last slash. The three dumps of the wildcard case
      // share one, so `make_dir` has to succeed when it is there already.
      const std::size_t slash = file.name.rfind('/');
      if (slash != std::string::npos) {
        ASSERT_TRUE(box.make_dir(file.name.substr(0, slash)));
      }
      ASSERT_TRUE(box.write(file.name, file.bytes));
    }
    // Taken after the dumps are written and before the run, so that what the run itself adds or
    // removes shows.
    const std::set<std::string> before = box.entries();
    // -q leaves the summary out, so stdout is the findings alone and can be compared whole.
    std::vector<std::string> switches = {"-q"};
    switches.insert(switches.end(), c.switches.begin(), c.switches.end());
    const E2eResult result = run_check(box, switches);
    EXPECT_EQ(result.out, c.out);
    expect_clean_exit(result, c.exit_code);
    EXPECT_EQ(box.entries(), before);  // the check writes no file
  }
}

// Each pattern of a faulty chip, told in one line before the addresses it
// explains, on a design of four bytes 00 00 02 03.
TEST(ReadbackE2e, ReadBacksDiagnosed) {
  // D0 is A0 and A1, and D1 is A1, so addresses 0 to 3 hold 00 00 02 03. The image takes up A0 and
  // A1, which makes A2 the first line beyond it.
  const std::vector<std::string> design = {"A0A1&D0", "A1D1", "-iout.hex", "-q", "-vdump.bin"};
  const std::string d1 = "D1 set by argument 2";
  // A byte with several wrong bits names them from the highest down: 00 for 03 gives D1, then D0.
  const std::string d1d0 = d1 + "; D0 set by argument 1";
  const std::string wiring = ", a wiring fault of the socket, adapter or board\n";
  // Offset 4 is one whole image, so a held A2 can explain it; offset 2 is not, and its text names
  // the offset alone. Of 16 bytes, the 12 beyond the image are 3 repeats. In the ASCII dump the
  // character "0" is byte 30 and the space 20, and its 12 characters leave 8 beyond the image.
  struct Case {
    const char* why;
    // Dumps with zero bytes are built with their length, since a plain C string would end at the
    // first of them.
    std::string dump;
    std::string out;  // after "dump.bin: " on every line
    int exit_code;
  } cases[] = {
      {"blank throughout: not programmed", std::string(8, '\0'),
       "error: the chip is not programmed: all 8 bytes of the file read 00\n"
       "error: address 0002 reads 00, expected 02: " + d1 + "\n"
       "error: address 0003 reads 00, expected 03: " + d1d0 + "\n"
       "note: the 4 bytes beyond the image are blank (00)\n",
       1},
      {"the image at an offset of whole images", std::string("\0\0\0\0\0\0\2\3", 8),
       "error: the file holds the image at 0004 to 0007, not at 0000: address line A2 was held "
       "high while burning, or the image was burned at offset 0004\n"
       "note: holds the image at 0004 to 0007: 4 bytes\n",
       1},
      {"the image at another offset", std::string("\0\0\0\0\2\3", 6),
       "error: the file holds the image at 0002 to 0005, not at 0000: the image was burned at "
       "offset 0002\n"
       "note: holds the image at 0002 to 0005: 4 bytes\n",
       1},
      {"the image repeated: a note, not a warning", std::string("\0\0\2\3\0\0\2\3\0\0\2\3\0\0\2\3", 16),
       "note: holds the image: 4 bytes, 0000 to 0003\n"
       "note: the 12 bytes beyond the image repeat it 3 times: the address lines from A2 up are "
       "not decoded\n",
       0},
      {"two data lines swapped", std::string("\0\0\1\3", 4),
       "error: data lines D0 and D1 are swapped: every byte reads as the image's with D0 and D1 "
       "exchanged" + wiring +
           "dump.bin: error: address 0002 reads 01, expected 02: " + d1d0 + "\n",
       1},
      {"two address lines swapped", std::string("\0\2\0\3", 4),
       "error: address lines A0 and A1 are swapped: the file reads as the image with A0 and A1 "
       "exchanged" + wiring +
           "dump.bin: error: address 0001 reads 02, expected 00: " + d1 + "\n"
           "dump.bin: error: address 0002 reads 00, expected 02: " + d1 + "\n",
       1},
      {"a data line stuck at 1", std::string("\2\2\2\3", 4),
       "error: data line D1 is stuck at 1: it reads 1 at every address, where the image has both "
       "0 and 1\n"
       "dump.bin: error: address 0000 reads 02, expected 00: " + d1 + "\n"
       "dump.bin: error: address 0001 reads 02, expected 00: " + d1 + "\n",
       1},
      {"a data line stuck at 0", std::string("\0\0\0\1", 4),
       "error: data line D1 is stuck at 0: it reads 0 at every address, where the image has both "
       "0 and 1\n"
       "dump.bin: error: address 0002 reads 00, expected 02: " + d1 + "\n"
       "dump.bin: error: address 0003 reads 01, expected 03: " + d1 + "\n",
       1},
      {"cells not programmed", std::string("\4\1\2\3", 4),
       "error: cells not programmed, a failed or weak burn: each of the 2 differing bits reads 1 "
       "where 0 was meant\n"
       "dump.bin: error: address 0000 reads 04, expected 00: D2 set by no string\n"
       "dump.bin: error: address 0001 reads 01, expected 00: D0 set by argument 1\n",
       1},
      {"an ASCII hex dump: read as a binary image, with a note", "00 00 02 03\n",
       "note: read as a binary image, though it holds text alone: it is neither Intel HEX nor "
       "S-records, and its characters are taken as the bytes of the chip\n"
       "error: address 0000 reads 30, expected 00: D5 set by no string; D4 set by no string\n"
       "error: address 0001 reads 30, expected 00: D5 set by no string; D4 set by no string\n"
       "error: address 0002 reads 20, expected 02: D5 set by no string; " + d1 + "\n"
       "error: address 0003 reads 30, expected 03: D5 set by no string; D4 set by no string; " +
           d1d0 + "\n"
           "warning: 8 of the 8 bytes beyond the image are not blank (FF), the first at 0004\n",
       1},
      {"bits wrong both ways: no pattern", std::string("\1\0\0\3", 4),
       "error: address 0000 reads 01, expected 00: D0 set by argument 1\n"
       "dump.bin: error: address 0002 reads 00, expected 02: " + d1 + "\n",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    E2eSandbox box;
    ASSERT_TRUE(box.write("dump.bin", c.dump));
    const E2eResult result = box.run_program(e2e_check_binary(), design);
    std::string out = "dump.bin: " + c.out;
    // The lines of one case all name the file.
    for (std::size_t at = out.find("\n"); at + 1 < out.size(); at = out.find("\n", at + 1)) {
      // Some cases write the name on a line and some leave it out, so it goes in only where it is
      // missing. The insertion lies behind `at`, and the search goes on from there. Each expected
      // text must end in a newline: the loop stops when it stands on that last character.
      if (out.compare(at + 1, 10, "dump.bin: ") != 0) out.insert(at + 1, "dump.bin: ");
    }
    EXPECT_EQ(result.out, out);
    expect_clean_exit(result, c.exit_code);
  }
}

TEST(ReadbackE2e, WhatFusemillWritesVerifies) {
  E2eSandbox box;
  const E2eResult written = box.run(kDesign);
  ASSERT_EQ(written.exit_code, 0);
  // What fusemill writes equals the literal dump that the cases above give to the checker, so they
  // stand for its real output.
  EXPECT_EQ(box.read("out.hex"), kGrayLine + std::string(kEnd));
  const E2eResult checked = run_check(box, {"-q", "-vout.hex"});
  EXPECT_EQ(checked.out, "out.hex: note: holds the image: 16 bytes, 0000 to 000F\n");
  EXPECT_EQ(checked.exit_code, 0);
}

// srecord's converter ends its S-records with a count record and no end
// record unless it is given a start address; each of its forms verifies,
// the one with neither record with its note.
TEST(ReadbackE2e, WhatSrecCatWritesVerifies) {
  if (e2e_find_program("srec_cat").empty()) GTEST_SKIP() << "srecord (srec_cat) is not installed";
  // At line 2, its one data record, after the header.
  const std::string note =
      "out.s19:2: note: no end record (S7, S8 or S9) and no count record (S5 or S6) after the "
      "last data record: read as it is, though a file cut short can't be told from a whole one\n";
  // `findings` is what stands before the note that the image is held. The exit code is 0 for each
  // form, since a note doesn't raise it.
  const struct {
    std::vector<std::string> options;
    std::string findings;
    const char* why;
  } cases[] = {
      {{}, "", "its default: a header, the data, a count record"},
      {{"-Address_Length=3"}, "", "24-bit addresses"},
      {{"-disable=data-count"}, note,
       "no count record: read, with a note"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    E2eSandbox box;
    ASSERT_EQ(box.run(kDesign).exit_code, 0);
    // srec_cat takes a file name and then its format: the first pair is the input, the pair after
    // -o the output. The options of the case follow at the end.
    std::vector<std::string> convert = {"out.hex", "-Intel", "-o", "out.s19", "-Motorola"};
    convert.insert(convert.end(), c.options.begin(), c.options.end());
    const E2eResult converted = box.run_program("srec_cat", convert);
    ASSERT_EQ(converted.exit_code, 0) << converted.err;
    const E2eResult checked = run_check(box, {"-q", "-vout.s19"});
    EXPECT_EQ(checked.out, c.findings + "out.s19: note: holds the image: 16 bytes, 0000 to 000F\n");
    expect_clean_exit(checked, 0);
  }
}

// An 82S129 read by an 8-bit programmer: D4 to D7 float to 1. Told with
// the switch that takes the chip's bits alone, which then verifies.
TEST(ReadbackE2e, AFourBitChipReadAsEightBitsIsNamed) {
  E2eSandbox box;
  std::string dump;
  // The upper four bits are the floating lines. The lower four are A4 to A7, as the design sets
  // them, so address 35 (hexadecimal) reads F3 where the image has 03. The chip's own bits are
  // thus right at all 256 addresses, which the last check below relies on.
  for (unsigned a = 0; a < 256; ++a) dump += static_cast<char>(0xF0 | (a >> 4));
  ASSERT_TRUE(box.write("n.bin", dump));
  const std::vector<std::string> design = {"-q", "A4D0", "A5D1", "A6D2", "A7D3", "-io.hex"};
  std::vector<std::string> args = design;
  args.push_back("-vn.bin");
  const E2eResult run = box.run_program(e2e_check_binary(), args);
  const std::string told =
      "n.bin: error: D4 to D7 read 1 at every address and no string sets them: a 4-bit chip "
      "(82S129, 256 x 4) read as 8 bits? give -c82S129\n"
      "n.bin: error: address 0000 reads F0, expected 00: D7 set by no string; D6 set by no "
      "string; D5 set by no string; D4 set by no string\n";
  // Only the start is compared; whatever follows address 0000 is left open.
  EXPECT_EQ(run.out.substr(0, told.size()), told);
  EXPECT_EQ(run.exit_code, 1);
  // Dump and design stay the same, and the chip's name alone makes the difference: with four data
  // bits the F of each byte falls away and the lower halves agree.
  args.push_back("-c82S129");
  const E2eResult given = box.run_program(e2e_check_binary(), args);
  EXPECT_EQ(given.out, "n.bin: note: holds the image: 256 bytes, 0000 to 00FF\n");
  expect_clean_exit(given, 0);
}

// A used chip's read before burning: the image goes over it where no bit
// must leave the state burning makes, by the chip's blank state.
TEST(ReadbackE2e, BurningOverAUsedChipIsToldInOneLine) {
  std::vector<std::uint8_t> over = kGray;
  // D0 to D3 hold the image already, while D4 to D7 are 1 where the image has 0. From a blank
  // state of FF burning can clear them. From 00 it can't, and 4 bits at 16 addresses make the 64
  // of the 82S123 case. On the 82S129 these bits don't exist.
  for (std::uint8_t& byte : over) byte = static_cast<std::uint8_t>(byte | 0xF0);
  std::vector<std::uint8_t> used = kGray;
  // The lower four bits are the image's complement: where the image has a 1, the chip has a 0.
  for (std::uint8_t& byte : used) byte = static_cast<std::uint8_t>((byte ^ 0x0F) & 0x0F);
  std::vector<std::uint8_t> partly = kGray;  // some of the image's 1s burnt already
  // Keeps D0 and D2, so the chip has a 1 only where the image has one. What is left to burn goes
  // from 0 to 1, as a PROM blank at 00 allows.
  for (std::uint8_t& byte : partly) byte = static_cast<std::uint8_t>(byte & 0x05);
  // Over the 16 Gray codes each of the four bits is 1 at half the addresses, which makes 32. Only
  // address 0000 has no 1, which leaves 15, and the first 1 is D0 of 0001.
  const std::string erase =
      "old.bin: error: the image can't be burnt over what the chip holds: 32 bits at 15 "
      "addresses must go from 0 to 1, the first at 0001 D0; erase the chip first\n";
  const struct {
    std::string bytes;
    std::vector<std::string> switches;
    std::string out;
    int code;
    const char* why;
  } cases[] = {
      {std::string(16, '\xFF'), {}, "old.bin: note: the chip is blank\n", 0,
       "an EPROM's blank check"},
      {binary(over), {},
       "old.bin: note: the image can be burnt over what the chip holds, without erasing\n", 0,
       "only 1s to 0s"},
      {binary(used), {}, erase, 1, "0s that must become 1s"},
      {binary(used), {"-w", "old.bin"},
       "fusemill-check: error: \"-w\" has no file name: no read is held against the image; "
       "write -wold.bin for -w old.bin\n",
       2, "the name typed apart"},
      {std::string(32, '\0'), {"-c82S123"}, "old.bin: note: the chip is blank\n", 0,
       "a Signetics PROM is blank at 00"},
      {binary(partly), {"-c82S123"},
       "old.bin: note: the image can be burnt over what the chip holds, without erasing\n", 0,
       "a PROM's fuses go from 0 to 1: the image's 1s over the chip's 0s"},
      {binary(over), {"-c82S123"},
       "old.bin: error: the image can't be burnt over what the chip holds: 64 bits at 16 "
       "addresses must go from 1 to 0, the first at 0000 D7; a fused PROM can't be erased: burn "
       "a blank one\n",
       1, "a blown fuse stays blown"},
      {binary(over), {"-c82S129"},
       "old.bin: note: the image can be burnt over what the chip holds, without erasing\n", 0,
       "a 4-bit chip: its own bits alone"},
      {binary(slice(0, 8)), {},
       "old.bin: error: the file holds 8 of the image's 16 addresses, none from 0008 on: what the "
       "chip holds there is not known\n",
       1, "a short read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    E2eSandbox box;
    ASSERT_TRUE(box.write("old.bin", c.bytes));
    std::vector<std::string> switches = {"-q"};
    switches.insert(switches.end(), c.switches.begin(), c.switches.end());
    // The read is named here unless the case brings its own "-w", which must then be its first
    // switch. The test for an empty list comes first, since `switches[0]` exists only in a list
    // that isn't empty.
    if (c.switches.empty() || c.switches[0] != "-w") switches.push_back("-wold.bin");
    const E2eResult run = run_check(box, switches);
    EXPECT_EQ(run.out, c.out);
    expect_clean_exit(run, c.code);
  }
}

TEST(ReadbackE2e, TruthTableByteForByte) {
  E2eSandbox box;
  // "-qt" is -q and -t in one argument. Neighbouring addresses of a Gray code differ in one bit,
  // so no two rows fold into one and all 16 are shown.
  const E2eResult result = run_check(box, {"-qt"});
  EXPECT_EQ(result.out,
            "address  byte  D7..D0\n"
            "0000  00  00000000\n"
            "0001  01  00000001\n"
            "0002  03  00000011\n"
            "0003  02  00000010\n"
            "0004  06  00000110\n"
            "0005  07  00000111\n"
            "0006  05  00000101\n"
            "0007  04  00000100\n"
            "0008  0C  00001100\n"
            "0009  0D  00001101\n"
            "000A  0F  00001111\n"
            "000B  0E  00001110\n"
            "000C  0A  00001010\n"
            "000D  0B  00001011\n"
            "000E  09  00001001\n"
            "000F  08  00001000\n");
  expect_clean_exit(result, 0);
  // On a 4-bit chip the table shows the chip's bits alone.
  const E2eResult chip = run_check(box, {"-qt", "-c82S129", "-r8-b"});
  // -r8-b takes in both its ends, 0008 and 000B, and its digits may be in lower case. The header
  // and the binary column shrink to four bits, while the byte keeps two digits.
  EXPECT_EQ(chip.out,
            "address  byte  D3..D0\n"
            "0008  0C  1100\n"
            "0009  0D  1101\n"
            "000A  0F  1111\n"
            "000B  0E  1110\n");
  expect_clean_exit(chip, 0);
}

// A 64 KiB decoder: D1 low half, D7 top quarter, nothing between; its
// table folds into three lines, its map has one range a bit.
TEST(ReadbackE2e, TableMapAndRangeByteForByte) {
  const std::vector<std::string> design = {"Af Ae & D7", "Af ! D1", "-iout.hex"};
  const std::string table_header = "address  byte  D7..D0\n";
  const std::string map_header = "bit  addresses where it is 1\n";
  // Begins with the quote that closes the argument, so a case writes just the start of the message
  // and its switch. A range whose first address is above the second and one with no second address
  // both get this text.
  const std::string no_range =
      "\" is no address range: write -r<from>-<to>, two hexadecimal addresses, the first not "
      "above the second\n";
  // The range 7FFE to C001 leaves two addresses of the first run, two of the last and the middle
  // run whole. A run of one address is shown without a dash. FFFF to FFFFFFFF starts inside the
  // image, so it is cut to one row, with no finding.
  struct Case {
    const char* why;
    std::vector<std::string> switches;  // after -q
    // The table comes before the map however the switches are typed: "-mt" gives the same order as
    // "-tm".
    std::string out;
    int exit_code;
  } cases[] = {
      {"the table folded", {"-t"},
       table_header + "0000-7FFF  02  00000010\n8000-BFFF  00  00000000\nC000-FFFF  80  10000000\n",
       0},
      {"the map", {"-m"},
       map_header + "D1  0000-7FFF  32768 addresses\nD7  C000-FFFF  16384 addresses\n", 0},
      {"both, limited to a range that cuts every run", {"-tm", "-r7ffe-C001"},
       table_header + "7FFE-7FFF  02  00000010\n8000-BFFF  00  00000000\n"
                      "C000-C001  80  10000000\n" +
           map_header + "D1  7FFE-7FFF  2 addresses\nD7  C000-C001  2 addresses\n",
       0},
      {"a range within one run, and one address", {"-r8001-8001", "-mt"},
       table_header + "8001  00  00000000\n" + map_header +
           "D1  none  0 addresses\nD7  none  0 addresses\n",
       0},
      {"a range past the image is cut at its end", {"-t", "-rFFFF-FFFFFFFF"},
       table_header + "FFFF  80  10000000\n", 0},
      {"a second -r is ignored", {"-t", "-r0-0", "-r1-1"},
       "fusemill-check: warning: ignored: \"-r1-1\", a second -r; the first, \"-r0-0\", "
       "counts\n" + table_header + "0000  02  00000010\n",
       1},
      {"-r alone", {"-r0-1"},
       "fusemill-check: note: \"-r0-1\" limits -t and -m, and neither is given\n", 0},
      {"no range: the table is not shown", {"-t", "-r10-F"},
       "fusemill-check: error: \"-r10-F" + no_range, 1},
      {"no range: one address", {"-m", "-r100"},
       "fusemill-check: error: \"-r100" + no_range, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    E2eSandbox box;
    std::vector<std::string> args = design;
    args.push_back("-q");
    args.insert(args.end(), c.switches.begin(), c.switches.end());
    const E2eResult result = box.run_program(e2e_check_binary(), args);
    EXPECT_EQ(result.out, c.out);
    expect_clean_exit(result, c.exit_code);
  }
}

// A range that starts inside the image is cut at its end. This one starts at 0010, past the last
// address 000F, so not even the headers are printed, and the warning makes the exit code 1.
TEST(ReadbackE2e, ARangeBeyondTheImageShowsNothing) {
  E2eSandbox box;
  const E2eResult result = run_check(box, {"-qtm", "-r10-1F"});
  EXPECT_EQ(result.out,
            "fusemill-check: warning: \"-r10-1F\" lies beyond the image, whose last address is "
            "000F\n");
  expect_clean_exit(result, 1);
}

// Read-back findings and the table stand after the design's findings and
// before its summary, whose closing counts include them.
TEST(ReadbackE2e, SummaryCountsTheReadBackFindings) {
  E2eSandbox box;
  ASSERT_TRUE(box.write("dump.hex", line(0, gray_with(5, 0x05)) + kEnd));
  // Without -q and without a read-back, this run gives the summary that the later one must repeat
  // unchanged.
  const E2eResult plain = run_check(box, {});
  ASSERT_EQ(plain.exit_code, 0);
  const std::string counts = "0 errors, 0 warnings, 0 notes\n";
  // Guards the subtractions below: with less output than the counts line, the unsigned difference
  // would wrap.
  ASSERT_GE(plain.out.size(), counts.size());
  ASSERT_EQ(plain.out.substr(plain.out.size() - counts.size()), counts);
  // The counts are cut off because the later run ends with others: its diagnosis and its differing
  // address make 2 errors.
  const std::string summary = plain.out.substr(0, plain.out.size() - counts.size());

  const E2eResult verified = run_check(box, {"-vdump.hex", "-t"});
  // The byte sum 0076 is two less than the image's 0078, since address 5 reads 05 for 07. The
  // table comes from a run of its own, so its rows are pinned in one place only.
  EXPECT_EQ(verified.out,
            "dump.hex: error: the chip was not erased before burning: the one differing bit reads "
            "0 where 1 was meant\n"
            "dump.hex:1: error: address 0005 reads 05, expected 07: D1 set by argument 3\n" +
                run_check(box, {"-qt"}).out + summary +
                "read-back dump.hex: checksums: byte sum 0076, CRC-32 A83DD702\n"
                "read-back dump.hex: the image's SHA-1: 2e1d9fffd5b330af30978925f67e8474eaa84c85\n"
                "2 errors, 0 warnings, 0 notes\n");
  EXPECT_EQ(verified.exit_code, 1);
}

// Each read-back's byte sum, CRC-32 and SHA-1, as dump archives list a
// chip: over the image's addresses, and over the chip's size or, with no
// chip, the file's. The figures are those of sha1sum and zlib's crc32.
TEST(ReadbackE2e, TheSummaryGivesEachReadBacksChecksums) {
  const std::string gray =
      "read-back dump.bin: checksums: byte sum 0078, CRC-32 F0516EC3\n"
      "read-back dump.bin: the image's SHA-1: b0288fe79a67c9d09e1b86268f9be11c3c7027d0\n";
  const struct {
    std::string bytes;
    std::vector<std::string> switches;
    // The byte sum of the Gray code is that of 0 to F, 78 in hexadecimal. 48 bytes of FF add 2FD0,
    // which makes 3048. 2032 of them bring the sum to 7E888, of which the last four digits, E888,
    // are shown.
    std::string lines;
    const char* why;
  } cases[] = {
      {binary(kGray), {}, gray, "the image alone"},
      {binary(kGray) + std::string(48, '\xFF'), {},
       gray +
           "read-back dump.bin: checksums over the file's 64 bytes: byte sum 3048, CRC-32 "
           "FCDE7EC5\n"
           "read-back dump.bin: the file's SHA-1: 4fccf1abd6c0fb1ff3a81bcaddda5dead3c9e1f9\n",
       "a larger file, no chip: over the file too"},
      {binary(kGray) + std::string(2032, '\xFF'), {"-c2716"},
       gray +
           "read-back dump.bin: chip checksums over its 2048 bytes: byte sum E888, CRC-32 "
           "BBBEFB04\n"
           "read-back dump.bin: the chip's SHA-1: b7358eb70591d14b054d7fe42012cca5d940021b\n",
       "a chip: over its size"},
      {binary(slice(0, 8)), {},
       "read-back dump.bin: checksums: none: the file holds 8 of the image's 16 addresses\n",
       "a short file has none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    E2eSandbox box;
    ASSERT_TRUE(box.write("dump.bin", c.bytes));
    std::vector<std::string> switches = c.switches;
    switches.push_back("-vdump.bin");
    const E2eResult run = run_check(box, switches);
    // With the colon right after "checksums", this is the line for the image's addresses, or the
    // one that says there are none. The lines over the file or the chip are worded otherwise, so
    // the search finds where the block starts.
    const std::size_t counts = run.out.rfind("read-back dump.bin: checksums: ");
    ASSERT_NE(counts, std::string::npos) << run.out;
    // Starting two characters from the end passes over the final newline, so this finds the one
    // before the closing counts line. From `counts` up to and with that newline is the read-back's
    // block.
    const std::size_t last = run.out.rfind('\n', run.out.size() - 2);
    EXPECT_EQ(run.out.substr(counts, last + 1 - counts), c.lines);
  }
}

// A differing bit names the strings that set it by their places, 16 of
// them, then the number of the others: never the strings quoted whole.
TEST(ReadbackE2e, ADifferingBitNamesSixteenStringsByPlaceThenTheirNumber) {
  E2eSandbox box;
  // "A0 D0" makes an image of two bytes, 00 01, so two zero bytes are wrong at 0001 alone, in the
  // bit D0 that all the strings set.
  ASSERT_TRUE(box.write("chip.bin", std::string(2, '\0')));
  std::vector<std::string> args = {"-q", "-vchip.bin", "-iout.hex"};
  // Three switches stand before the strings, so these are arguments 4 to 23. The first 16 end at
  // 19, and 20 to 23 are the 4 others.
  for (int k = 0; k < 20; ++k) args.push_back("A0 D0");
  const E2eResult run = box.run_program(e2e_check_binary(), args);
  std::string places;
  for (int k = 4; k < 20; ++k) places += "argument " + std::to_string(k) + ", ";
  places.resize(places.size() - 2);
  EXPECT_NE(run.out.find("\nchip.bin: error: address 0001 reads 00, expected 01: D0 set by " +
                         places + " and 4 other strings\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.exit_code, 1);
}

// In "A0A0&&D0" the first "&" leaves one value and the second needs two, so the design has an
// error and no image. The table, the map and the read-back are then all answered by one note at
// the end.
TEST(ReadbackE2e, DesignWithoutAnImageVerifiesNothing) {
  E2eSandbox box;
  ASSERT_TRUE(box.write("dump.bin", binary(kGray)));
  const E2eResult result =
      box.run_program(e2e_check_binary(), {"-q", "-t", "-vdump.bin", "A0A0&&D0", "-iout.hex"});
  const E2eResult map = box.run_program(e2e_check_binary(), {"-q", "-m", "A0A0&&D0", "-iout.hex"});
  const std::string note =
      "fusemill-check: note: no image to verify or show: the design has errors\n";
  // The length is checked before it is subtracted from. Only the end is compared, since the
  // design's own findings come before the note.
  ASSERT_GE(result.out.size(), note.size());
  EXPECT_EQ(result.out.substr(result.out.size() - note.size()), note);
  EXPECT_EQ(result.exit_code, 1);
  ASSERT_GE(map.out.size(), note.size());
  EXPECT_EQ(map.out.substr(map.out.size() - note.size()), note);
}

}  // namespace
