// readback_diagnosis_test.cc - what is wrong with a chip, told from its
// read-back: the pattern named, their order, and chips that read 00 blank.
#include "check/readback_diagnosis.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads the input as a read-back and compares it with the image; the first
// error that is no differing address, or "" when there is none.
std::string diagnosis(const std::string& input, const std::vector<std::uint8_t>& image,
                      std::uint8_t blank = 0xFF) {
  std::istringstream in(input);
  List<ReadRecord> records;
  List<FileFinding> findings;
  ReadbackFormat format;
  // Not ASSERT_EQ, since gtest's fatal macros need a function that returns void. After a failed
  // parse the comparison still runs, on whatever records there are.
  EXPECT_EQ(parse_readback(in, records, findings, format), ReadbackStatus::READ);
  ExpectedImage expected{image.data(), static_cast<std::uint32_t>(image.size()), {}};
  expected.blank = blank;
  compare_readback(records, expected, findings);
  for (ListNode<FileFinding>* node = findings.head(); node; node = node->next) {
    const std::string text = node->element.text.text();
    // "address 0003 reads ...", not "address lines ...".
    const bool address_line =
        text.compare(0, 8, "address ") == 0 && text.compare(12, 7, " reads ") == 0;
    // Address lines and findings milder than an error are passed over, so the text returned is the
    // diagnosis itself.
    if (address_line || node->element.severity != Severity::ERROR) continue;
    return text;
  }
  return "";
}

std::string bytes(const std::vector<std::uint8_t>& values) {
  // Built from iterators, so that zero bytes count as data and don't end the string.
  return std::string(values.begin(), values.end());
}

// One Intel HEX data record, and the end of the file.
std::string record(std::uint16_t address, const std::vector<std::uint8_t>& data) {
  static const char DIGITS[] = "0123456789ABCDEF";
  std::vector<std::uint8_t> all = {static_cast<std::uint8_t>(data.size()),
                                   static_cast<std::uint8_t>(address >> 8),
                                   static_cast<std::uint8_t>(address & 0xFF), 0};
  all.insert(all.end(), data.begin(), data.end());
  unsigned sum = 0;
  for (std::uint8_t byte : all) sum += byte;
  // The checksum brings the sum of the record's bytes to 0 modulo 256. For `kImage` at 8000 they
  // add up to hexadecimal 89, so it is 77. A sum that ends in 00 gives 0x100, which the cast makes
  // 00.
  all.push_back(static_cast<std::uint8_t>(0x100 - (sum & 0xFF)));
  std::string text = ":";
  for (std::uint8_t byte : all) {
    text += DIGITS[byte >> 4];
    text += DIGITS[byte & 15];
  }
  return text + "\r\n";
}
const char kEnd[] = ":00000001FF\r\n";

// Addresses 1 and 2 hold different bytes, 00 and 02, so an exchange of A0 and A1 shows; D0 and D1
// both take either value, so an exchanged or stuck line would show as well.
const std::vector<std::uint8_t> kImage = {0x00, 0x00, 0x02, 0x03};

// The same dump is judged under both blank states. 04 01 against 00 00 has two bits that read 1
// for 0: with blank FF they are cells still as they were, with blank 00 they were burned before.
// 01 for 03 is the reverse, a 0 read for a 1.
TEST(ReadbackDiagnosis, ABlankStateOfZerosSwapsTheRolesOfZeroAndOne) {
  struct Case {
    std::string dump;
    std::uint8_t blank;
    const char* text;
  } cases[] = {
      {bytes({0x04, 0x01, 0x02, 0x03}), 0xFF,
       "cells not programmed, a failed or weak burn: each of the 2 differing bits reads 1 where "
       "0 was meant"},
      {bytes({0x04, 0x01, 0x02, 0x03}), 0x00,
       "the chip was not blank before burning: each of the 2 differing bits reads 1 where 0 was "
       "meant"},
      {bytes({0x00, 0x00, 0x02, 0x01}), 0xFF,
       "the chip was not erased before burning: the one differing bit reads 0 where 1 was meant"},
      {bytes({0x00, 0x00, 0x02, 0x01}), 0x00,
       "cells not programmed, a failed or weak burn: the one differing bit reads 0 where 1 was "
       "meant"},
      // Both blank states read as not programmed, whatever the chip's.
      {std::string(4, '\xFF'), 0x00, "the chip is not programmed: all 4 bytes of the file read FF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(diagnosis(c.dump, kImage, c.blank), c.text);
  }
}

// Dumps that fit more than one pattern pin the order. Two FF bytes are also a file shorter than
// the four-byte image, yet count as not programmed. 00 00 00 00 00 00 02 03 also has D1 at 0 over
// the image's own addresses, yet is told as the image at 0004.
TEST(ReadbackDiagnosis, TheFirstPatternThatAppliesIsTold) {
  struct Case {
    std::string dump;
    const char* text;
    const char* why;
  } cases[] = {
      {std::string(2, '\xFF'), "the chip is not programmed: all 2 bytes of the file read FF",
       "not programmed before shorter"},
      {bytes({0x00, 0x00, 0x02}),
       "the file is shorter than the image: it ends after 0002, and the byte at 0003 is missing",
       "shorter"},
      {bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x03}),
       "the file holds the image at 0004 to 0007, not at 0000: address line A2 was held high "
       "while burning, or the image was burned at offset 0004",
       "held whole at another offset before a stuck line"},
      {bytes({0x00, 0x02, 0x00, 0x03}),
       "address lines A0 and A1 are swapped: the file reads as the image with A0 and A1 "
       "exchanged, a wiring fault of the socket, adapter or board",
       "an address swap before a stuck line and unprogrammed cells"},
      {bytes({0x00, 0x00, 0x00, 0x02, 0x03}),
       "the file holds the image at 0001 to 0004, not at 0000: the image was burned at offset "
       "0001",
       "an offset that is no whole image"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(diagnosis(c.dump, kImage), c.text);
  }
}

TEST(ReadbackDiagnosis, TheLinesHeldHighAreNamed) {
  // A 16 KiB image with one byte set at its end, burned high in a 27C512
  // that reads 00 elsewhere: the search stays linear on such runs.
  std::vector<std::uint8_t> image(0x4000, 0x00);
  image.back() = 0x01;
  std::string dump(0x10000, '\0');
  // FFFF less 3FFF, the image's last address, is the offset C000. That is 4000 plus 8000, bits 14
  // and 15, hence the two address lines in the expected text.
  dump[0xFFFF] = 1;
  EXPECT_EQ(diagnosis(dump, image),
            "the file holds the image at C000 to FFFF, not at 0000: address lines A14 and A15 "
            "were held high while burning, or the image was burned at offset C000");
  // Intel HEX whose records lie at 8000 only: nothing at the image's addresses.
  EXPECT_EQ(diagnosis(record(0x8000, kImage) + kEnd, kImage),
            "the file holds the image at 8000 to 8003, not at 0000: address line A15 was held "
            "high while burning, or the image was burned at offset 8000");
}

TEST(ReadbackDiagnosis, AddressLinesSwappedAnywhereInTheImage) {
  std::vector<std::uint8_t> image(64);
  // 7 is odd, so a * 7 + 1 gives 64 different bytes even after the cut to 8 bits, and no other
  // exchange of two lines gives the same dump.
  for (std::uint32_t a = 0; a < image.size(); ++a) image[a] = static_cast<std::uint8_t>(a * 7 + 1);
  std::string dump(64, '\0');
  for (std::uint32_t a = 0; a < 64; ++a) {
    // `differ` is 1 when bits 2 and 5 of the address are unequal, and flipping both then exchanges
    // them. Address 04 reads the image's byte at 20 (hexadecimal); address 24, with both bits set,
    // reads its own.
    const std::uint32_t differ = ((a >> 2) ^ (a >> 5)) & 1u;
    dump[a] = static_cast<char>(image[a ^ (differ << 2 | differ << 5)]);
  }
  EXPECT_EQ(diagnosis(dump, image),
            "address lines A2 and A5 are swapped: the file reads as the image with A2 and A5 "
            "exchanged, a wiring fault of the socket, adapter or board");
}

TEST(ReadbackDiagnosis, RepeatsOnlyWhenEveryByteBeyondRepeatsTheImage) {
  struct Case {
    std::string dump;
    bool repeats;
    const char* why;
  } cases[] = {
      {bytes(kImage) + bytes(kImage), true, "once"},
      {bytes(kImage) + bytes(kImage) + bytes({0x00, 0x00}), false, "not a whole image more"},
      {bytes(kImage) + bytes({0x00, 0x00, 0x02, 0x02}), false, "a byte that differs"},
      {record(0, kImage) + record(0x0008, kImage) + kEnd, false, "a gap between"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::istringstream in(c.dump);
    List<ReadRecord> records;
    List<FileFinding> findings;
    ReadbackFormat format;
    ASSERT_EQ(parse_readback(in, records, findings, format), ReadbackStatus::READ);
    ExpectedImage expected{kImage.data(), 4, {}};
    // The image at 0000 is right in each of these dumps, so the comparison succeeds whatever lies
    // behind it.
    EXPECT_TRUE(compare_readback(records, expected, findings));
    // What lies beyond the image is told last, so the tail is the finding to read.
    const std::string last = findings.tail()->element.text.text();
    EXPECT_EQ(last.find("repeat it") != std::string::npos, c.repeats) << last;
  }
}

}  // namespace

namespace {

// An 8-bit programmer reads a 4-bit chip's floating D4 to D7 as 1.
TEST(ReadbackDiagnosis, AFourBitChipReadAsEightBitsIsNamedWithItsSwitch) {
  const char* const told =
      "D4 to D7 read 1 at every address and no string sets them: a 4-bit chip (82S129, 256 x 4) "
      "read as 8 bits? give -c82S129";
  // 256 addresses times the four bits D4 to D7 make 1024. The low flip adds one for 1025, and 64
  // addresses make 256.
  const char* const cells =
      "cells not programmed, a failed or weak burn: each of the 1024 differing bits reads 1 where "
      "0 was meant";
  struct Case {
    std::uint32_t size;
    const char* d4_setter;  // the string that sets D4, or null
    std::uint8_t low_flip;  // a low bit read wrong at address 1
    const char* text;
    const char* why;
  } cases[] = {
      {256, nullptr, 0, told, "the 82S129's shape, upper bits free"},
      {256, "argument 5", 0, cells, "a string sets D4: a failed burn, not a narrow chip"},
      {256, nullptr, 0x01,
       "cells not programmed, a failed or weak burn: each of the 1025 differing bits reads 1 "
       "where 0 was meant",
       "a low bit differs too"},
      {64, nullptr, 0,
       "cells not programmed, a failed or weak burn: each of the 256 differing bits reads 1 where "
       "0 was meant",
       "no 4-bit chip of 64 addresses"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::uint8_t> image(c.size);
    std::string dump(c.size, '\0');
    for (std::uint32_t a = 0; a < c.size; ++a) {
      // With D0 at 0 in the image, the flip at address 1 is one more 1 read for a 0. A flip the
      // other way would mix two kinds of error, and the expected text would no longer fit.
      image[a] = static_cast<std::uint8_t>(a & 0x0E);  // bit 0 stays 0
      dump[a] = static_cast<char>(0xF0 | image[a] | (a == 1 ? c.low_flip : 0));
    }
    std::istringstream in(dump);
    List<ReadRecord> records;
    List<FileFinding> findings;
    ReadbackFormat format;
    ASSERT_EQ(parse_readback(in, records, findings, format), ReadbackStatus::READ);
    ExpectedImage expected{image.data(), c.size, {}};
    // `setters` is indexed by data line. A string for D4 means that the design uses the line, so
    // its 1s can't be put down to a narrow chip.
    expected.setters[4] = c.d4_setter;
    compare_readback(records, expected, findings);
    ASSERT_FALSE(findings.is_empty());
    // The head, not just some finding: the diagnosis must come before the addresses it explains.
    EXPECT_STREQ(findings.head()->element.text.text(), c.text);
  }
}

}  // namespace

namespace {

// The image at an offset of whole images with a few bytes wrong there: at
// most one address in eight, and fewer than at 0.
TEST(ReadbackDiagnosis, TheImageNearlyWholeAtAnOffsetIsFoundThere) {
  // Sixteen different bytes, 01, 12, 23 and so on in hexadecimal, so the image can't seem to fit
  // at a shifted place by chance.
  std::vector<std::uint8_t> image(16);
  for (std::uint32_t a = 0; a < 16; ++a) image[a] = static_cast<std::uint8_t>(a * 17 + 1);
  const auto dump = [&image](unsigned wrong) {
    // Sixteen FF bytes go before the image, which puts it at offset 0010: bit 4, line A4. D6 is
    // then flipped in the first `wrong` bytes.
    std::string bytes(16, '\xFF');
    for (std::uint32_t a = 0; a < 16; ++a) {
      bytes += static_cast<char>(image[a] ^ (a < wrong ? 0x40 : 0));
    }
    return bytes;
  };
  // 2 of 16 is exactly one in eight, and still counts as the image held there.
  EXPECT_EQ(diagnosis(dump(2), image),
            "the file holds the image at 0010 to 001F, not at 0000, but for 2 addresses: address "
            "line A4 was held high while burning, or the image was burned at offset 0010");
  EXPECT_EQ(diagnosis(dump(1), image),
            "the file holds the image at 0010 to 001F, not at 0000, but for 1 address: address "
            "line A4 was held high while burning, or the image was burned at offset 0010");
  // Three of sixteen is too many to take it for the image.
  EXPECT_EQ(diagnosis(dump(3), image).find("the file holds the image"), std::string::npos);
}

}  // namespace
