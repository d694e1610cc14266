// jedutil_layout_test.cc - the device layouts and the JEDEC writer confirmed by jedutil, an independent reader.
#include <gtest/gtest.h>

#include <string>

#include "gal/gal_logic.h"
#include "gal/jedec_reader.h"
#include "gal/jedec_writer.h"
#include "gal/jedutil_oracle.h"

namespace {

struct Layout {
  const GalDevice* device;
  GalMode mode;
};
const Layout LAYOUTS[] = {{&GAL16V8, GalMode::SIMPLE},
                          {&GAL16V8, GalMode::COMPLEX},
                          {&GAL20V8, GalMode::SIMPLE},
                          {&GAL20V8, GalMode::COMPLEX},
                          {&GAL22V10, GalMode::CELLS}};

// Every cell combinational and active high (or low where `low` has its
// bit), every row dead or false, enables true.
FuseMap blank(const GalDevice& device, GalMode mode, unsigned low = 0) {
  FuseMap map(device.fuses);
  if (device.cell_fuses) {
    for (unsigned k = 0; k < device.cell_count; ++k) {
      map.set(device.polarity + 2 * k, ((low >> k) & 1) == 0);
      map.set(device.polarity + 2 * k + 1);
    }
  } else {
    map.set(device.syn);
    map.set(device.ac0, mode == GalMode::COMPLEX);
    for (unsigned k = 0; k < device.cell_count; ++k) {
      map.set(device.polarity + k, ((low >> k) & 1) == 0);
      map.set(device.ac1 + k, mode == GalMode::COMPLEX);
    }
  }
  if (device.has_enable_row(mode)) {
    for (unsigned k = 0; k < device.cell_count; ++k) {
      const unsigned row = device.cells[k].first_row;
      map.set_range(row * device.columns, device.columns, true);
      if (!device.cell_fuses) map.set(device.ptd + row);
    }
  }
  return map;
}

void keep_row(const GalDevice& device, FuseMap& map, unsigned row, unsigned column) {
  map.set_range(row * device.columns, device.columns, true);
  map.set(row * device.columns + column, false);
  if (!device.cell_fuses) map.set(device.ptd + row);
}

std::string jed(const GalDevice& device, const FuseMap& map) {
  return with_crlf(jedec_text(std::string(device.name) + "\n", device.pins, map, device.columns));
}

// A file whose one live row keeps a single column reads back as an equation
// of that column's pin: so every column of every mode is confirmed.
TEST(JedutilLayout, EveryColumnReadsThePinOfTheTable) {
  if (!jedutil_installed()) GTEST_SKIP() << NO_JEDUTIL;
  for (const Layout& layout : LAYOUTS) {
    const GalDevice& device = *layout.device;
    SCOPED_TRACE(std::string(device.name) + " " + gal_mode_name(layout.mode));
    for (unsigned column = 0; column < device.columns; ++column) {
      FuseMap map = blank(device, layout.mode);
      keep_row(device, map, device.first_term_row(0, layout.mode), column);
      const OracleReading reading = jedutil_view(jed(device, map), device.name);
      ASSERT_EQ(reading.error, "");
      const OracleOutput* output = reading.output(device.cells[0].pin);
      ASSERT_NE(output, nullptr) << reading.text;
      ASSERT_EQ(output->sum.size(), 1u) << "column " << column << "\n" << reading.text;
      ASSERT_EQ(output->sum[0].size(), 1u) << "column " << column << "\n" << reading.text;
      EXPECT_EQ(output->sum[0][0].pin, device.column_pins(layout.mode)[column / 2])
          << "column " << column;
      EXPECT_EQ(output->sum[0][0].negated, column % 2 == 1) << "column " << column;
      EXPECT_TRUE(output->enable_vcc) << reading.text;
    }
  }
}

// Each cell's every term row, on its own pin, with the polarity the fuses
// give: jedutil's equations and our evaluation agree at sampled inputs.
TEST(JedutilLayout, CellsRowsAndPolarityAgreeWithOurEvaluation) {
  if (!jedutil_installed()) GTEST_SKIP() << NO_JEDUTIL;
  for (const Layout& layout : LAYOUTS) {
    const GalDevice& device = *layout.device;
    SCOPED_TRACE(std::string(device.name) + " " + gal_mode_name(layout.mode));
    FuseMap map = blank(device, layout.mode, 0x155);
    unsigned seed = 7;
    for (unsigned k = 0; k < device.cell_count; ++k) {
      const unsigned first = device.first_term_row(k, layout.mode);
      for (unsigned t = 0; t < device.term_rows(k, layout.mode); ++t) {
        // Two literals from pairs that read a pin, so no term is constant.
        seed = seed * 1103515245u + 12345u;
        unsigned a = (seed >> 8) % device.pairs();
        unsigned b = (a + 1 + (seed >> 20) % (device.pairs() - 1)) % device.pairs();
        map.set_range((first + t) * device.columns, device.columns, true);
        map.set((first + t) * device.columns + 2 * a + ((seed >> 4) & 1), false);
        map.set((first + t) * device.columns + 2 * b + ((seed >> 5) & 1), false);
        if (!device.cell_fuses) map.set(device.ptd + first + t);
      }
    }
    const OracleReading reading = jedutil_view(jed(device, map), device.name);
    ASSERT_EQ(reading.error, "");
    const GalLogic logic = decode_gal(device, map);
    for (unsigned k = 0; k < device.cell_count; ++k) {
      const OracleOutput* output = reading.output(device.cells[k].pin);
      ASSERT_NE(output, nullptr) << reading.text;
      EXPECT_EQ(output->sum.size(), device.term_rows(k, layout.mode)) << "cell " << k;
      EXPECT_EQ(output->active_low, ((0x155 >> k) & 1) != 0) << "cell " << k;
    }
    // Feedback makes a cell's value depend on others: sample inputs and
    // compare the settled pins with jedutil's sums taken at those pins.
    std::uint32_t inputs = 0x5A5A5A;
    for (unsigned sample = 0; sample < 512; ++sample) {
      inputs = inputs * 1664525u + 1013904223u;
      const GalPins pins = evaluate_gal(logic, inputs & 0x1FFFFFE);
      if (!pins.settled) continue;
      for (unsigned k = 0; k < device.cell_count; ++k) {
        const OracleOutput* output = reading.output(device.cells[k].pin);
        const bool sum = oracle_value(output->sum, pins.high);
        const bool level = ((pins.high >> device.cells[k].pin) & 1) != 0;
        ASSERT_EQ(level, sum != output->active_low) << "cell " << k << " at " << std::hex
                                                    << pins.high;
      }
    }
  }
}

// jedutil's binary form and back give the same fuses, checksums included.
TEST(JedutilLayout, ConvertRoundTripKeepsEveryFuse) {
  if (!jedutil_installed()) GTEST_SKIP() << NO_JEDUTIL;
  for (const GalDevice* device : {&GAL16V8, &GAL20V8, &GAL22V10}) {
    FuseMap map(device->fuses);
    for (unsigned fuse = 0; fuse < device->fuses; fuse += 3) map.set(fuse);
    std::string error;
    const std::string back = jedutil_round_trip(jed(*device, map), error);
    ASSERT_EQ(error, "");
    JedecFile file;
    JedecProblem problem;
    ASSERT_TRUE(read_jedec(back.data(), back.size(), file, problem)) << problem.text << "\n" << back;
    EXPECT_EQ(file.fuses, map) << device->name;
    if (file.fuse_checksum_given) {
      EXPECT_EQ(file.fuse_checksum, map.checksum()) << device->name;
    }
  }
}

}  // namespace
