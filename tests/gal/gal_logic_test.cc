// gal_logic_test.cc - decoding a fuse map's cells and rows, and evaluating the pins.
#include "gal/gal_logic.h"

#include <gtest/gtest.h>

namespace {

std::uint32_t pin(unsigned number) { return std::uint32_t{1} << number; }

// A row that reads only the columns given (pair * 2, +1 for the complement).
void keep_only(const GalDevice& device, FuseMap& map, unsigned row,
               std::initializer_list<unsigned> columns) {
  map.set_range(row * device.columns, device.columns, true);
  for (unsigned column : columns) map.set(row * device.columns + column, false);
}

// A 16V8 in simple mode: pin 19 = pin 2 & /pin 3, active high.
FuseMap simple_16v8() {
  FuseMap map(GAL16V8.fuses);
  map.set(GAL16V8.syn);
  map.set(GAL16V8.polarity + 0);
  keep_only(GAL16V8, map, 0, {0, 5});
  map.set(GAL16V8.ptd + 0);
  return map;
}

TEST(GalLogic, SimpleModeTermPolarityAndDisable) {
  const FuseMap map = simple_16v8();
  const GalLogic logic = decode_gal(GAL16V8, map);
  EXPECT_EQ(logic.mode, GalMode::SIMPLE);
  struct Case {
    std::uint32_t inputs;
    bool high;
  };
  for (const Case& c : {Case{0, false}, Case{pin(2), true}, Case{pin(2) | pin(3), false},
                        Case{pin(3), false}}) {
    const GalPins pins = evaluate_gal(logic, c.inputs);
    EXPECT_TRUE(pins.driven & pin(19));
    EXPECT_EQ((pins.high & pin(19)) != 0, c.high) << std::hex << c.inputs;
  }
  // Every cell of simple mode with AC1 0 drives its pin, with no terms low.
  EXPECT_EQ(evaluate_gal(logic, 0).driven, 0xFFu << 12);

  FuseMap inverted = map;
  inverted.set(GAL16V8.polarity + 0, false);
  EXPECT_FALSE(evaluate_gal(decode_gal(GAL16V8, inverted), pin(2)).high & pin(19));
  EXPECT_TRUE(evaluate_gal(decode_gal(GAL16V8, inverted), 0).high & pin(19));

  // A row whose product-term-disable fuse is 0 is false, whatever it reads.
  FuseMap disabled = map;
  disabled.set(GAL16V8.ptd + 0, false);
  EXPECT_FALSE(evaluate_gal(decode_gal(GAL16V8, disabled), pin(2)).high & pin(19));

  // AC1 makes the cell an input: pin 19 is then read, never driven.
  FuseMap input = map;
  input.set(GAL16V8.ac1 + 0);
  const GalPins read = evaluate_gal(decode_gal(GAL16V8, input), pin(19));
  EXPECT_FALSE(read.driven & pin(19));
  EXPECT_TRUE(read.high & pin(19));
}

TEST(GalLogic, ModesFromSynAndAc0) {
  struct Case {
    bool syn, ac0;
    GalMode mode;
    bool valid;
  };
  for (const Case& c : {Case{true, false, GalMode::SIMPLE, true},
                        Case{true, true, GalMode::COMPLEX, true},
                        Case{false, true, GalMode::REGISTERED, true},
                        Case{false, false, GalMode::REGISTERED, false}}) {
    FuseMap map(GAL20V8.fuses);
    map.set(GAL20V8.syn, c.syn);
    map.set(GAL20V8.ac0, c.ac0);
    const GalLogic logic = decode_gal(GAL20V8, map);
    EXPECT_EQ(logic.mode, c.mode);
    EXPECT_EQ(logic.mode_valid, c.valid);
  }
  FuseMap registered(GAL16V8.fuses);
  registered.set(GAL16V8.ac0);
  EXPECT_EQ(decode_gal(GAL16V8, registered).cells[0].use, CellUse::REGISTERED);
}

TEST(GalLogic, TwentyTwoVTenEnableRowAndCellFuses) {
  FuseMap map(GAL22V10.fuses);
  // Cell 0 (pin 23): combinational, active high, = pin 1; its enable row
  // keeps every fuse intact: never enabled.
  map.set(GAL22V10.polarity + 0);
  map.set(GAL22V10.polarity + 1);
  keep_only(GAL22V10, map, 2, {0});
  GalPins pins = evaluate_gal(decode_gal(GAL22V10, map), pin(1));
  EXPECT_FALSE(pins.driven & pin(23));
  // Enabled (every fuse of the row blown: true):
  map.set_range(1 * GAL22V10.columns, GAL22V10.columns, true);
  pins = evaluate_gal(decode_gal(GAL22V10, map), pin(1));
  EXPECT_TRUE(pins.driven & pin(23));
  EXPECT_TRUE(pins.high & pin(23));
  // S1 0: registered, which no input alone decides.
  map.set(GAL22V10.polarity + 1, false);
  const GalLogic logic = decode_gal(GAL22V10, map);
  EXPECT_EQ(logic.cells[0].use, CellUse::REGISTERED);
  EXPECT_FALSE(evaluate_gal(logic, pin(1)).driven & pin(23));
}

// Pin 22 reads pin 23's level back through the array; pin 23 follows pin 2.
TEST(GalLogic, FeedbackSettlesAndAnOscillationIsTold) {
  FuseMap map(GAL22V10.fuses);
  for (unsigned k = 0; k < 2; ++k) {
    map.set(GAL22V10.polarity + 2 * k);
    map.set(GAL22V10.polarity + 2 * k + 1);
    map.set_range(GAL22V10.cells[k].first_row * GAL22V10.columns, GAL22V10.columns, true);
  }
  keep_only(GAL22V10, map, 2, {4});   // pin 23 = pin 2
  keep_only(GAL22V10, map, 11, {2});  // pin 22 = pin 23
  for (std::uint32_t inputs : {std::uint32_t{0}, pin(2)}) {
    const GalPins pins = evaluate_gal(decode_gal(GAL22V10, map), inputs);
    EXPECT_TRUE(pins.settled);
    EXPECT_EQ((pins.high & pin(22)) != 0, inputs != 0);
  }
  keep_only(GAL22V10, map, 2, {3});  // pin 23 = /pin 23: a ring
  EXPECT_FALSE(evaluate_gal(decode_gal(GAL22V10, map), 0).settled);
}

}  // namespace
