// bit_tables_test.cc - each data bit's 1s and don't-cares as taken from an image.
#include "derive/bit_tables.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(BitTables, EachBitTakesItsOnesWhereCaredAndItsDontCaresElsewhere) {
  std::unique_ptr<TargetImage> image(new TargetImage());
  image->size = 4;
  // Address 1's D0 is 1 but free: a don't-care, never a 1. Address 3's D1
  // is 1 and free too. D2 is 1 everywhere but lies beyond the width.
  const std::uint8_t bytes[4] = {0x04, 0x05, 0x06, 0x07};
  const std::uint8_t care[4] = {0x07, 0x06, 0x07, 0x01};
  for (unsigned a = 0; a < 4; ++a) {
    image->bytes[a] = bytes[a];
    image->care[a] = care[a];
  }
  TruthTable on[8];
  TruthTable dc[8];
  make_bit_tables(*image, 2, on, dc);
  struct Row {
    unsigned bit;
    std::uint32_t address;
    bool one;
    bool free;
    const char* why;
  };
  const Row rows[] = {
      {0, 0, false, false, "a cared 0"},
      {0, 1, false, true, "a 1 that is free counts as free alone"},
      {0, 2, false, false, "a cared 0"},
      {0, 3, true, false, "a cared 1"},
      {1, 0, false, false, "a cared 0"},
      {1, 1, false, false, "a cared 0"},
      {1, 2, true, false, "a cared 1"},
      {1, 3, false, true, "a 1 that is free counts as free alone"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(on[row.bit].get(row.address), row.one)
        << row.why << ": D" << row.bit << " at " << row.address;
    EXPECT_EQ(dc[row.bit].get(row.address), row.free)
        << row.why << ": D" << row.bit << " at " << row.address;
  }
  for (unsigned d = 0; d < 2; ++d) {
    EXPECT_EQ(on[d].inputs(), 2u);
    EXPECT_EQ(dc[d].inputs(), 2u);
  }
  // Bits past the width are left as they were.
  EXPECT_EQ(on[2].inputs(), 0u);
  EXPECT_TRUE(is_zero(on[2]));
}

}  // namespace
