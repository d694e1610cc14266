// jedec_test.cc - the JEDEC writer and reader: fields, checksums, and what the reader refuses.
#include <gtest/gtest.h>

#include <string>

#include "gal/jedec_reader.h"
#include "gal/jedec_writer.h"

namespace {

// Blows fuses 0, 7, 14 and so on up to 2191. A step of 7 shares no factor with 8 or 32, so the
// blown fuse moves to another bit from byte to byte and to another place from one 32-fuse line to
// the next, and a slip in bit order or line offset changes the map read back.
FuseMap sample_map() {
  FuseMap map(2194);
  for (unsigned fuse = 0; fuse < 2194; fuse += 7) map.set(fuse);
  return map;
}

TEST(Jedec, WrittenFileReadsBackWithBothChecksums) {
  const FuseMap map = sample_map();
  const std::string text = jedec_text("GAL16V8\npin 2 = A0\n", 20, map, 32);
  // The writer's text has bare LF line ends, yet the checksum it appends counts a CR for each, so
  // the sums agree only after this conversion.
  const std::string bytes = with_crlf(text);
  JedecFile file;
  JedecProblem problem;
  ASSERT_TRUE(read_jedec(bytes.data(), bytes.size(), file, problem)) << problem.text;
  EXPECT_TRUE(file.stx);
  EXPECT_EQ(file.fuse_count, 2194u);
  EXPECT_EQ(file.pins, 20u);
  EXPECT_FALSE(file.secured);
  EXPECT_EQ(file.fuses, map);
  ASSERT_TRUE(file.fuse_checksum_given);
  EXPECT_EQ(file.fuse_checksum, map.checksum());
  ASSERT_TRUE(file.transmission_given);
  EXPECT_EQ(file.transmission, file.transmission_computed);
  EXPECT_NE(file.header.find("pin 2 = A0"), std::string::npos);

  // The transmission sum is of the file's bytes as they lie: the same text
  // with LF line ends sums one CR less per line.
  JedecFile lf;
  // A transmission sum that doesn't match is no reason for refusal: the read still succeeds, and
  // the caller has to compare the two fields.
  ASSERT_TRUE(read_jedec(text.data(), text.size(), lf, problem)) << problem.text;
  EXPECT_EQ(lf.fuses, map);
  EXPECT_NE(lf.transmission, lf.transmission_computed);
}

TEST(Jedec, LayoutOfTheWrittenFile) {
  // 40 fuses at 32 to a line give one full line and one of 8. Fuse 33 is the second digit of
  // L00032; in the checksum it is bit 1 of byte 4, so C is 0x01 + 0x02 = 0003.
  FuseMap map(40);
  map.set(0);
  map.set(33);
  const std::string text = jedec_text("T\n", 20, map, 32);
  const std::string expected =
      "\x02\nT\n*\nQP20*\nQF40*\nG0*\nF0*\n"
      "L00000 10000000000000000000000000000000*\n"
      "L00032 01000000*\n"
      "C0003*\n\x03";
  ASSERT_EQ(text.substr(0, expected.size()), expected);
  // STX to ETX with CR LF: every byte, each of the 10 line feeds with its CR.
  std::uint32_t sum = 0;
  for (char ch : expected) sum += static_cast<unsigned char>(ch);
  sum += 10 * '\r';
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04X", sum & 0xFFFFu);
  EXPECT_EQ(text.substr(expected.size()), std::string(digits) + "\n");
}

// Readers that check the fields only take capitals; a "*" in the header
// would end it early.
TEST(Jedec, CapitalsAndAHeaderThatCantEndEarly) {
  FuseMap map(2194);
  // With every fuse blown the sum is 274 * 255 + 3 = 69873, which cut to 16 bits is 10F1, a value
  // with a letter to show the case.
  map.set_range(0, 2194, true);
  const std::string text = jedec_text("a name with * and \x03 in it\n", 20, map, 32);
  EXPECT_NE(text.find("\nC10F1*\n"), std::string::npos);
  EXPECT_NE(text.find("a name with ? and ? in it"), std::string::npos);
  const std::size_t etx = text.find('\x03');
  ASSERT_NE(etx, std::string::npos);
  for (std::size_t k = etx + 1; k < etx + 5; ++k)
    EXPECT_TRUE((text[k] >= '0' && text[k] <= '9') || (text[k] >= 'A' && text[k] <= 'F'));
}

TEST(Jedec, SecurityDefaultStateAndNoTransmissionChecksum) {
  // The literal is split after \x03 because a hex escape would take the zeros that follow as more
  // of its digits. F1 sets all 16 fuses first, then L0004 clears fuses 4 to 7.
  const std::string text = "\x02hdr*QF16*G1*F1*L0004 0000*\x03" "0000";
  JedecFile file;
  JedecProblem problem;
  ASSERT_TRUE(read_jedec(text.data(), text.size(), file, problem)) << problem.text;
  EXPECT_TRUE(file.secured);
  EXPECT_FALSE(file.fuse_checksum_given);
  EXPECT_FALSE(file.transmission_given) << "0000 means not computed";
  for (unsigned fuse = 0; fuse < 16; ++fuse)
    EXPECT_EQ(file.fuses.get(fuse), fuse < 4 || fuse >= 8) << fuse;
  const std::string no_stx = "hdr*QF8*L0 1*\x03";
  // This reads into the file object used above, so stx must be overwritten, not left true.
  ASSERT_TRUE(read_jedec(no_stx.data(), no_stx.size(), file, problem)) << problem.text;
  EXPECT_FALSE(file.stx);
  EXPECT_TRUE(file.fuses.get(0));
}

TEST(Jedec, ProblemsAtTheirLineAndColumn) {
  struct Case {
    const char* text;
    unsigned line, column;
    const char* says;
  };
  // Lines and columns count from 1, and STX takes a column: the 7 bytes of the first case put the
  // missing "*" at column 8. A fault in a whole field is placed at its letter, one in a fuse digit
  // at that digit: in "L2 101" the digits are fuses 2, 3 and 4, and the last stands at column 6.
  const Case cases[] = {
      {"\x02header", 1, 8, "the header ends without a \"*\""},
      {"\x02h*\nQF8*\nL0 1", 3, 1, "the field L ends without a \"*\""},
      {"\x02h*\nL0 1*\x03", 2, 1, "the field L comes before QF"},
      {"\x02h*\nF0*\x03", 2, 1, "the field F comes before QF"},
      {"\x02h*QF4*\nL2 101*\x03", 2, 6, "fuse 4 lies beyond QF4"},
      {"\x02h*QF4*\nL0 1x*\x03", 2, 5, "a fuse is 0 or 1"},
      {"\x02h*QF4*\nC12*\x03", 2, 1, "C takes four hexadecimal digits"},
      {"\x02h*QF4*\nC12G4*\x03", 2, 1, "C takes four hexadecimal digits"},
      {"\x02h*QF0*\x03", 1, 4, "QF0 is no fuse count of a GAL"},
      {"\x02h*QFx*\x03", 1, 4, "QF takes a decimal number"},
      {"\x02h*QF8*G2*\x03", 1, 8, "G takes 0 or 1"},
      {"\x02h*QF8*L0 1*", 1, 13, "the file ends without ETX"},
  };
  for (const Case& c : cases) {
    JedecFile file;
    JedecProblem problem;
    const std::string text = c.text;
    EXPECT_FALSE(read_jedec(text.data(), text.size(), file, problem)) << c.says;
    EXPECT_EQ(problem.text, c.says);
    EXPECT_EQ(problem.line, c.line) << c.says;
    EXPECT_EQ(problem.column, c.column) << c.says;
  }
}

}  // namespace
