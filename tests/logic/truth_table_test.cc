// truth_table_test.cc - the table operations against a bit-by-bit reference.
#include "logic/truth_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>

namespace {

TruthTable random_table(unsigned inputs, std::mt19937& random) {
  TruthTable table(inputs);
  for (std::uint32_t a = 0; a < table.size(); ++a) table.set(a, random() & 1);
  return table;
}

// Widths around the word boundary (6) and the largest.
const unsigned WIDTHS[] = {0, 1, 3, 5, 6, 7, 10, 16};

TEST(LogicTruthTable, OperatorsAgreeWithEachAddress) {
  std::mt19937 random(1);
  for (unsigned inputs : WIDTHS) {
    SCOPED_TRACE(inputs);
    TruthTable a = random_table(inputs, random), b = random_table(inputs, random);
    TruthTable both = a & b, either = a | b, differ = a ^ b, not_a = ~a;
    std::uint32_t ones = 0;
    for (std::uint32_t x = 0; x < a.size(); ++x) {
      ASSERT_EQ(both.get(x), a.get(x) && b.get(x));
      ASSERT_EQ(either.get(x), a.get(x) || b.get(x));
      ASSERT_EQ(differ.get(x), a.get(x) != b.get(x));
      ASSERT_EQ(not_a.get(x), !a.get(x));
      ones += a.get(x);
    }
    EXPECT_EQ(count_ones(a), ones);
    // With 3 inputs only 8 bits of a 64-bit word are addresses; if ~ left the other 56 at 1, this
    // count would be too high.
    EXPECT_EQ(count_ones(not_a), a.size() - ones);  // nothing beyond the addresses
    EXPECT_EQ(count_ones(full_table(inputs)), a.size());
    EXPECT_TRUE(is_zero(a & not_a));
    EXPECT_TRUE(is_within(both, a));
    // Checked against its definition, since random tables may fall either way: a is within b when
    // no 1 of a lies outside b.
    EXPECT_EQ(is_within(a, b), is_zero(a & ~b));
    EXPECT_EQ(~not_a, a);
  }
}

TEST(LogicTruthTable, EqualityNeedsTheSameInputs) {
  // Both tables are all 0, so only the number of inputs tells them apart.
  EXPECT_NE(TruthTable(3), TruthTable(4));
  // A width above the largest is cut to 16 and not refused.
  EXPECT_EQ(TruthTable(20).inputs(), 16u);
  TruthTable a(4);
  a.set(9);
  EXPECT_TRUE(a.get(9));
  a.set(9, false);
  // A bit set and cleared again must leave no trace that equality could see.
  EXPECT_EQ(a, TruthTable(4));
}

TEST(LogicTruthTable, PrintsTheOnesInHexadecimal) {
  TruthTable table(16);
  table.set(0);
  table.set(0xabcd);
  std::ostringstream out;
  out << table;
  // Addresses come in rising order, in lower-case digits without a prefix.
  EXPECT_EQ(out.str(), "16 inputs: 0 abcd");
}

}  // namespace
