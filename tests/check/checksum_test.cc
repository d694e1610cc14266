// checksum_test.cc - the byte sum and CRC-32 against values fixed by their definitions.
#include "check/checksum.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

TEST(Checksum, CheckValuesOfTheDefinitions) {
  const char* text = "123456789";  // the CRC catalogue's check input
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
  EXPECT_EQ(crc32(bytes, 9), 0xCBF43926u);
  EXPECT_EQ(byte_sum16(bytes, 9), 0x01DDu);  // 0x31 + ... + 0x39
  EXPECT_EQ(crc32(bytes, 0), 0u);
  EXPECT_EQ(byte_sum16(bytes, 0), 0u);
}

TEST(Checksum, TheSumWrapsAtSixteenBits) {
  const std::vector<std::uint8_t> blank(2048, 0xFF);  // a blank 2716
  EXPECT_EQ(byte_sum16(blank.data(), blank.size()), 0xF800u);  // 2048 * 255 = 7F800
  const std::vector<std::uint8_t> zero(1024, 0x00);
  EXPECT_EQ(crc32(zero.data(), zero.size()), 0xEFB5AF2Eu);
}

}  // namespace
