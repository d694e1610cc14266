// cube_test.cc - products as tables, against each address.
#include "logic/cube.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>

namespace {

TEST(LogicCube, TablesHoldExactlyTheAddressesOfTheProduct) {
  std::mt19937 random(3);
  for (unsigned inputs : {0u, 2u, 6u, 7u, 9u, 16u}) {
    for (int round = 0; round < 40; ++round) {
      std::uint16_t used = static_cast<std::uint16_t>((1u << inputs) - 1);
      // The mask keeps to the lines the table has. The value goes in unmasked, because Cube drops
      // value bits outside the mask.
      Cube cube(static_cast<std::uint16_t>(random()), static_cast<std::uint16_t>(random() & used));
      SCOPED_TRACE(testing::Message() << inputs << " inputs, " << cube);
      TruthTable table = cube_table(cube, inputs);
      TruthTable other(inputs);
      for (std::uint32_t a = 0; a < table.size(); ++a) {
        ASSERT_EQ(table.get(a), cube.contains(a));
        if (random() % 3 == 0) other.set(a);
      }
      // Each literal halves the product: 6 inputs and 2 literals leave 1 << 4 = 16 ones. A mask
      // held within the inputs keeps this shift from going negative.
      EXPECT_EQ(count_ones(table), std::uint32_t(1) << (inputs - cube.literal_count()));
      EXPECT_EQ(cube_meets(cube, other), !is_zero(table & other));
      EXPECT_EQ(cube_meets(cube, ~table), false);
    }
  }
}

TEST(LogicCube, CoversAndIntersectionsByTheMasks) {
  const Cube a3(0x8, 0x8);          // A3
  // The mask picks the lines and the value their levels: 0xA picks A3 and A1, and 0x8 asks for A3
  // at 1 and A1 at 0.
  const Cube a3_not_a1(0x8, 0xA);   // A3&!A1
  const Cube not_a3(0x0, 0x8);      // !A3
  EXPECT_TRUE(covers(a3, a3_not_a1));
  EXPECT_FALSE(covers(a3_not_a1, a3));
  EXPECT_TRUE(covers(Cube(), not_a3));
  EXPECT_TRUE(intersects(a3, a3_not_a1));
  EXPECT_FALSE(intersects(a3_not_a1, not_a3));
  EXPECT_EQ(Cube(0xFF, 0x0F), Cube(0x0F, 0x0F));  // value bits outside the mask dropped
}

TEST(LogicCube, PrintsLiteralsFromTheHighestLine) {
  std::ostringstream out;
  // Mask 0x8403 has bits 15, 10, 1 and 0, and value 0x8001 sets 15 and 0, so Aa and A1 print
  // inverted.
  out << Cube(0x8001, 0x8403) << ' ' << Cube();
  EXPECT_EQ(out.str(), "Af&!Aa&!A1&A0 1");
}

TEST(LogicCube, CoverTableIsTheSumAndLiteralsAddUp) {
  Cover cover;
  cover.append(Cube(0x1, 0x3));  // !A1&A0
  cover.append(Cube(0x4, 0x4));  // A2
  TruthTable table = cover_table(cover, 3);
  // The ones are at 1, 4, 5, 6 and 7; address 5 lies in both cubes.
  for (std::uint32_t a = 0; a < 8; ++a) EXPECT_EQ(table.get(a), (a & 3) == 1 || (a & 4) != 0);
  EXPECT_EQ(literal_count(cover), 3u);
}

}  // namespace
