// fuse_map_test.cc - the fuse map's bits and the JEDEC fuse checksum.
#include "gal/fuse_map.h"

#include <gtest/gtest.h>

namespace {

TEST(FuseMap, ChecksumPacksFuseZeroAsTheLowestBitOfTheFirstByte) {
  struct Case {
    unsigned count;
    std::initializer_list<unsigned> blown;
    std::uint16_t sum;
    const char* why;
  };
  const Case cases[] = {
      {2194, {}, 0x0000, "all intact"},
      {2194, {0}, 0x0001, "fuse 0 is bit 0 of byte 0"},
      {2194, {7}, 0x0080, "fuse 7 is bit 7 of byte 0"},
      {2194, {8}, 0x0001, "fuse 8 is bit 0 of byte 1: bytes are summed, not shifted"},
      {2194, {0, 8, 16}, 0x0003, "one bit in three bytes"},
      {2194, {2193}, 0x0002, "the last fuse, in a byte padded with 0"},
      {2194, {2194}, 0x0000, "a fuse past the count is not set"},
  };
  for (const Case& c : cases) {
    FuseMap map(c.count);
    for (unsigned fuse : c.blown) map.set(fuse);
    EXPECT_EQ(map.checksum(), c.sum) << c.why;
  }
}

// 274 full bytes and one of two bits sum to 69873: the checksum keeps the
// low 16 bits, as readers expect.
TEST(FuseMap, ChecksumIsCutToSixteenBits) {
  FuseMap map(2194);
  map.set_range(0, 2194, true);
  EXPECT_EQ(map.checksum(), 69873 % 65536);
  FuseMap big(5892);
  big.set_range(0, 5892, true);
  EXPECT_EQ(big.checksum(), (736 * 255 + 0x0F) % 65536);
}

TEST(FuseMap, SetClearAndCompare) {
  FuseMap a(100);
  FuseMap b(100);
  a.set(42);
  EXPECT_TRUE(a.get(42));
  EXPECT_NE(a, b);
  a.set(42, false);
  EXPECT_EQ(a, b);
  EXPECT_NE(FuseMap(100), FuseMap(101));
  EXPECT_FALSE(a.get(5000));
  EXPECT_EQ(FuseMap(100000).count(), FuseMap::MAX_FUSES);
}

}  // namespace
