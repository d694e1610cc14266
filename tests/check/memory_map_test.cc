// memory_map_test.cc - the -m map: each data bit's ranges where it is 1.
#include "check/memory_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iomanip>
#include <sstream>
#include <vector>

namespace {

const char kHeader[] = "bit  addresses where it is 1\n";

TEST(MemoryMap, RangesOfEachBitThatAStringSets) {
  // D0 at 1-2 and 5-7, D1 at 0 alone, D2 nowhere; D7 is set by no string.
  const std::vector<std::uint8_t> image = {0x82, 0x01, 0x01, 0x00, 0x80, 0x01, 0x01, 0x01};
  std::ostringstream out;
  print_memory_map(out, image.data(), 0, 7, 0x07);
  EXPECT_EQ(out.str(), std::string(kHeader) +
                           "D0  0001-0002 0005-0007  5 addresses\n"
                           "D1  0000-0000  1 address\n"
                           "D2  none  0 addresses\n");
}

TEST(MemoryMap, ARangeCutsTheRunsAtItsEnds) {
  const std::vector<std::uint8_t> image = {0x01, 0x01, 0x01, 0x00, 0x01, 0x01};
  std::ostringstream out;
  print_memory_map(out, image.data(), 1, 4, 0x01);
  EXPECT_EQ(out.str(), std::string(kHeader) + "D0  0001-0002 0004-0004  3 addresses\n");
}

TEST(MemoryMap, SixteenRangesABitThenTheNumberOfTheOthers) {
  // A0 over 64 KiB: 32768 ranges of one address; D7 = A15: one range up to FFFF.
  std::vector<std::uint8_t> image(65536);
  for (std::uint32_t a = 0; a < image.size(); ++a) {
    image[a] = static_cast<std::uint8_t>((a & 1u) | (a >> 15) << 7);
  }
  std::ostringstream out;
  print_memory_map(out, image.data(), 0, 0xFFFF, 0x81);
  std::string d0 = "D0 ";
  for (unsigned k = 0; k < 16; ++k) {
    std::ostringstream range;
    range << ' ' << std::uppercase << std::hex << std::setfill('0') << std::setw(4) << 2 * k + 1
          << '-' << std::setw(4) << 2 * k + 1;
    d0 += range.str();
  }
  EXPECT_EQ(out.str(), kHeader + d0 + " and 32752 more ranges  32768 addresses\n" +
                           "D7  8000-FFFF  32768 addresses\n");

  // Seventeen ranges: one more, in the singular.
  std::ostringstream seventeen;
  print_memory_map(seventeen, image.data(), 0, 33, 0x01);
  EXPECT_NE(seventeen.str().find(" 001F-001F and 1 more range  17 addresses\n"),
            std::string::npos);
}

// A named bit by its name; an active-low one where it is 0, active, up to
// the range's last address.
TEST(MemoryMap, NamedBitsAndActiveLowSignals) {
  const std::vector<std::uint8_t> image = {0x03, 0x02, 0x00, 0x01};
  DataBitNames names;
  names.label[0] = "D0 /RAM_CS";
  names.label[1] = "D1 IO";
  names.active_low = 0x01;
  std::ostringstream out;
  print_memory_map(out, image.data(), 0, 3, 0x07, names);
  EXPECT_EQ(out.str(),
            "bit  addresses where it is 1, or an active-low signal 0 (active)\n"
            "D0 /RAM_CS (active at 0)  0001-0002  2 addresses\n"
            "D1 IO  0000-0001  2 addresses\n"
            "D2  none  0 addresses\n");
  const std::vector<std::uint8_t> low_to_the_end = {0x01, 0x00, 0x00};
  std::ostringstream end;
  print_memory_map(end, low_to_the_end.data(), 0, 2, 0x01, names);
  EXPECT_EQ(end.str(),
            "bit  addresses where it is 1, or an active-low signal 0 (active)\n"
            "D0 /RAM_CS (active at 0)  0001-0002  2 addresses\n");
}

}  // namespace
