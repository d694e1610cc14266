// examples_test.cc - the worked designs in examples/ burn their truth tables.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e_expected.h"
#include "e2e_helper.h"

namespace {

// One worked design and what its PROM must hold, written out by hand.
struct Example {
  const char* file;         // under examples/
  const char* max_address;  // the console's range line
  std::vector<std::uint8_t> image;
};

// Segments a-g on D0-D6, lit = 1: the usual patterns of 0 to 9 and A, b, C, d, E, F.
const Example SEVEN_SEGMENT = {"seven_segment.xcl", "000f",
                               {
                                   0x3F, 0x06, 0x5B, 0x4F,  // 0 1 2 3
                                   0x66, 0x6D, 0x7D, 0x07,  // 4 5 6 7
                                   0x7F, 0x6F, 0x77, 0x7C,  // 8 9 A b
                                   0x39, 0x5E, 0x79, 0x71,  // C d E F
                               }};

// PROM A0-A4 = CPU A11-A15, one 2 KiB block an address; active-low selects
// /RAM D0, /PIO D1, /SIO D2, /ROM D3, so 0x0F selects nothing.
const Example MEMORY_MAP = {"memory_map.xcl", "001f",
                            {
                                0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E,  // 0000-3FFF RAM
                                0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E,  // 4000-7FFF RAM
                                0x0D,                                            // 8000-87FF PIO
                                0x0B,                                            // 8800-8FFF SIO
                                0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F,              // 9000-BFFF free
                                0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07,  // C000-FFFF ROM
                            }};

// Output n high at input n, all others low.
const Example DECODER_3TO8 = {"decoder_3to8.xcl", "0007",
                              {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}};

// The 4-bit reflected Gray code of 0 to 15: one bit changes from each to the next.
const Example GRAY_CODE = {"gray_code.xcl", "000f",
                           {
                               0x00, 0x01, 0x03, 0x02, 0x06, 0x07, 0x05, 0x04,  // 0-7
                               0x0C, 0x0D, 0x0F, 0x0E, 0x0A, 0x0B, 0x09, 0x08,  // 8-15
                           }};

const Example* const EXAMPLES[] = {&SEVEN_SEGMENT, &MEMORY_MAP, &DECODER_3TO8, &GRAY_CODE};

std::string as_bytes(const std::vector<std::uint8_t>& image) {
  return std::string(image.begin(), image.end());
}

// The strings the console lists for a response file whose comments stand on
// lines of their own: every other non-empty line, with its outer blanks cut.
std::vector<std::string> listed_strings(const std::string& text) {
  std::vector<std::string> strings;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    strings.push_back(line.substr(first, line.find_last_not_of(" \t\r") - first + 1));
  }
  return strings;
}

// The console of a run that wrote out.hex from these strings, the range
// line given as the console prints it.
std::string console_of(const std::string& max_address, const std::vector<std::string>& strings) {
  const auto size = static_cast<std::uint32_t>(std::strtoul(max_address.c_str(), nullptr, 16) + 1);
  return success_out(size, strings, "out.hex");
}

bool on_path(const std::string& name) { return !e2e_find_program(name).empty(); }

// Copies the example into a fresh directory and runs fusemill on it there.
E2eResult run_example(const E2eSandbox& dir, const Example& example) {
  dir.write(example.file,
            file_bytes(std::string(FUSEMILL_SOURCE_DIR) + "/examples/" + example.file));
  return dir.run({std::string("-x") + example.file, "-iout.hex"});
}

// objcopy's reading of out.hex in the directory, as the bytes from address 0.
std::string objcopy_image(const E2eSandbox& dir) {
  E2eResult run = dir.run_program("objcopy", {"-I", "ihex", "-O", "binary", "out.hex", "o.bin"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  return dir.read("o.bin");
}

void expect_example(const Example& example) {
  if (!on_path("objcopy")) GTEST_SKIP() << "objcopy is not installed";
  E2eSandbox dir;
  E2eResult run = run_example(dir, example);
  expect_clean_exit(run, 0);
  EXPECT_EQ(run.out, console_of(example.max_address, listed_strings(dir.read(example.file))));
  EXPECT_EQ(dir.read("out.hex"), intel_hex(example.image));
  EXPECT_EQ(hex_dump(objcopy_image(dir)), hex_dump(as_bytes(example.image)));
}

TEST(Examples, SevenSegmentDecoderShowsTheHexDigits) { expect_example(SEVEN_SEGMENT); }

TEST(Examples, MemoryMapSelectsOneChipPerBlock) { expect_example(MEMORY_MAP); }

TEST(Examples, ThreeToEightDecoderRaisesOneOutput) { expect_example(DECODER_3TO8); }

TEST(Examples, GrayCodeConverterChangesOneBitAtATime) { expect_example(GRAY_CODE); }

// srecord's three readers on out.hex in dir: each must read it without a word
// on standard error and find exactly the image.
void expect_srecord_reads(const E2eSandbox& dir, const std::vector<std::uint8_t>& image,
                          const std::string& data_range) {
  E2eResult info = dir.run_program("srec_info", {"out.hex", "-intel"});
  EXPECT_EQ(info.exit_code, 0);
  EXPECT_EQ(info.err, "");
  EXPECT_NE(info.out.find("Data:   " + data_range + "\n"), std::string::npos) << info.out;

  E2eResult cat = dir.run_program("srec_cat", {"out.hex", "-intel", "-o", "cat.bin", "-binary"});
  EXPECT_EQ(cat.exit_code, 0);
  EXPECT_EQ(cat.err, "");
  EXPECT_EQ(hex_dump(dir.read("cat.bin")), hex_dump(as_bytes(image)));

  dir.write("image.bin", as_bytes(image));
  E2eResult cmp = dir.run_program("srec_cmp", {"out.hex", "-intel", "image.bin", "-binary"});
  EXPECT_EQ(cmp.exit_code, 0) << cmp.out << cmp.err;
  EXPECT_EQ(cmp.err, "");
}

bool srecord_installed() {
  return on_path("srec_info") && on_path("srec_cat") && on_path("srec_cmp");
}

const char* const NO_SRECORD = "srecord (srec_info, srec_cat, srec_cmp) is not installed";

TEST(IndependentReaders, SrecordReadsEveryExample) {
  if (!srecord_installed()) GTEST_SKIP() << NO_SRECORD;
  for (const Example* example : EXAMPLES) {
    SCOPED_TRACE(example->file);
    E2eSandbox dir;
    ASSERT_EQ(run_example(dir, *example).exit_code, 0);
    std::string last = example->max_address;
    for (char& c : last) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    expect_srecord_reads(dir, example->image, "0000 - " + last);
  }
}

// Strings over all 16 address lines, and the byte each address must get.
const std::vector<std::string> WIDE_STRINGS = {"Af D7", "Ae Ad & D6", "A8 A0 | D0", "Ac ! D3",
                                               "A5 A9 & Ab | D4"};

std::vector<std::uint8_t> wide_image() {
  std::vector<std::uint8_t> image(65536);
  for (std::uint32_t a = 0; a < image.size(); ++a) {
    auto bit = [a](unsigned n) { return (a >> n) & 1u; };
    image[a] = static_cast<std::uint8_t>(bit(15) << 7 | (bit(14) & bit(13)) << 6 |
                                         (bit(8) | bit(0)) << 0 | (bit(12) ^ 1u) << 3 |
                                         ((bit(5) & bit(9)) | bit(11)) << 4);
  }
  return image;
}

// Runs fusemill on the wide strings in dir, writing out.hex.
E2eResult run_wide(const E2eSandbox& dir) {
  std::vector<std::string> args = WIDE_STRINGS;
  args.push_back("-iout.hex");
  return dir.run(args);
}

TEST(IndependentReaders, ObjcopyReadsA64KiBImage) {
  if (!on_path("objcopy")) GTEST_SKIP() << "objcopy is not installed";
  E2eSandbox dir;
  E2eResult run = run_wide(dir);
  EXPECT_EQ(run.exit_code, 0);
  std::vector<std::uint8_t> image = wide_image();
  EXPECT_EQ(dir.read("out.hex"), intel_hex(image));
  EXPECT_EQ(hex_dump(objcopy_image(dir)), hex_dump(as_bytes(image)));
}

TEST(IndependentReaders, SrecordReadsA64KiBImage) {
  if (!srecord_installed()) GTEST_SKIP() << NO_SRECORD;
  E2eSandbox dir;
  ASSERT_EQ(run_wide(dir).exit_code, 0);
  expect_srecord_reads(dir, wide_image(), "0000 - FFFF");
}

// Shows that the comparison above can fail: one flipped bit is found.
TEST(IndependentReaders, SrecCmpFindsOneFlippedBit) {
  if (!srecord_installed()) GTEST_SKIP() << NO_SRECORD;
  E2eSandbox dir;
  ASSERT_EQ(run_wide(dir).exit_code, 0);
  std::vector<std::uint8_t> image = wide_image();
  image[0x1234] ^= 0x20;  // D5, which no string sets
  dir.write("image.bin", as_bytes(image));
  E2eResult cmp = dir.run_program("srec_cmp", {"out.hex", "-intel", "image.bin", "-binary"});
  EXPECT_NE(cmp.exit_code, 0);
}

// Shows the trap of the 255-character line limit: a line whose final D is
// the 255th character loses its digit to the next argument, and the bit is
// never set, with no message and exit code 0.
TEST(DocumentedLimits, ALineCutAfterItsLastDLosesTheBit) {
  std::string head = "A0 A1 &" + std::string(247, ' ') + "D";  // 255 characters
  ASSERT_EQ(head.size(), 255u);
  E2eSandbox dir;
  dir.write("long.xcl", head + "0\n");
  E2eResult run = dir.run({"-xlong.xcl", "-iout.hex"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, console_of("0003", {"A0 A1 &" + std::string(247, ' ') + "D", "0"}));
  EXPECT_EQ(dir.read("out.hex"), intel_hex({0x00, 0x00, 0x00, 0x00}));

  // The same string on a shorter line sets bit 0 at address 3.
  dir.write("short.xcl", "A0 A1 & D0\n");
  run = dir.run({"-xshort.xcl", "-iout.hex"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(dir.read("out.hex"), intel_hex({0x00, 0x00, 0x00, 0x01}));
}

}  // namespace
