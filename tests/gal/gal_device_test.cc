// gal_device_test.cc - the device table: part names, and each layout tiling its fuses.
#include "gal/gal_device.h"

#include <gtest/gtest.h>

namespace {

TEST(GalDevice, PartNamesMatchAsTheChipTableMatches) {
  struct Case {
    const char* name;
    const GalDevice* device;
    const char* why;
  };
  const Case cases[] = {
      {"GAL16V8", &GAL16V8, "the plain name"},
      {"gal16v8", &GAL16V8, "case doesn't count"},
      {"ATF16V8B", &GAL16V8, "Atmel's part takes the same map"},
      {"GAL16V8D-25LP", &GAL16V8, "revision letter and speed grade"},
      {"16V8", &GAL16V8, "the number alone"},
      {"GAL20V8B", &GAL20V8, "the 24-pin 20V8"},
      {"ATF22V10C", &GAL22V10, "Atmel's 22V10"},
      {"GAL22V10", &GAL22V10, "the 22V10"},
      {"GAL16V80", nullptr, "a longer number is another part"},
      {"GAL22V1", nullptr, "a shorter one too"},
      {"PAL16L8", nullptr, "a PAL is no GAL of the list"},
      {"GAL", nullptr, "no number"},
      {"", nullptr, "empty"},
      {nullptr, nullptr, "none given"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(find_gal_device(c.name), c.device) << (c.name ? c.name : "(null)") << ": " << c.why;
  }
}

// A typo in the table would put two cells on one row or leave a fuse
// outside the file: every row of the array belongs to at most one cell, and
// the fuses after the array end at QF.
TEST(GalDevice, CellsTileTheArrayAndTheFusesEndAtQf) {
  for (unsigned d = 0; d < GAL_DEVICE_COUNT; ++d) {
    const GalDevice& device = *GAL_DEVICES[d];
    SCOPED_TRACE(device.name);
    unsigned next_row = device.cell_fuses ? 1 : 0;  // the 22V10's row 0 is its reset term
    for (unsigned k = 0; k < device.cell_count; ++k) {
      EXPECT_EQ(device.cells[k].first_row, next_row) << "cell " << k;
      next_row += device.cells[k].rows;
    }
    EXPECT_EQ(next_row + (device.cell_fuses ? 1 : 0), device.rows);
    if (device.cell_fuses) {
      EXPECT_EQ(device.polarity, device.rows * device.columns);
      EXPECT_EQ(device.signature, device.polarity + 2 * device.cell_count);
      EXPECT_EQ(device.signature + 64, device.fuses);
    } else {
      EXPECT_EQ(device.polarity, device.rows * device.columns);
      EXPECT_EQ(device.signature, device.polarity + 8);
      EXPECT_EQ(device.ac1, device.signature + 64);
      EXPECT_EQ(device.ptd, device.ac1 + 8);
      EXPECT_EQ(device.syn, device.ptd + device.rows);
      EXPECT_EQ(device.ac0 + 1, device.fuses);
    }
  }
}

TEST(GalDevice, TermRoomPerCellAndMode) {
  const unsigned widths[] = {8, 10, 12, 14, 16, 16, 14, 12, 10, 8};
  for (unsigned k = 0; k < 10; ++k)
    EXPECT_EQ(GAL22V10.term_rows(k, GalMode::CELLS), widths[k]) << "cell " << k;
  for (unsigned k = 0; k < 8; ++k) {
    EXPECT_EQ(GAL16V8.term_rows(k, GalMode::SIMPLE), 8u);
    EXPECT_EQ(GAL16V8.term_rows(k, GalMode::COMPLEX), 7u);
    EXPECT_EQ(GAL16V8.first_term_row(k, GalMode::COMPLEX), 8 * k + 1);
  }
}

// Each pin is read by at most one column pair, and never power or ground.
TEST(GalDevice, ColumnPinsAreDistinctSignalPins) {
  for (unsigned d = 0; d < GAL_DEVICE_COUNT; ++d) {
    const GalDevice& device = *GAL_DEVICES[d];
    for (const unsigned* map : {device.simple_columns, device.complex_columns}) {
      for (unsigned a = 0; a < device.pairs(); ++a) {
        EXPECT_NE(map[a], device.vcc) << device.name;
        EXPECT_NE(map[a], device.ground) << device.name;
        EXPECT_GE(map[a], 1u) << device.name;
        EXPECT_LE(map[a], device.pins) << device.name;
        for (unsigned b = a + 1; b < device.pairs(); ++b)
          EXPECT_NE(map[a], map[b]) << device.name << " pairs " << a << ", " << b;
      }
    }
  }
  // The pins without a path back into the array.
  EXPECT_EQ(GAL16V8.pair_of_pin(15, GalMode::SIMPLE), -1);
  EXPECT_EQ(GAL16V8.pair_of_pin(16, GalMode::SIMPLE), -1);
  EXPECT_EQ(GAL16V8.pair_of_pin(12, GalMode::COMPLEX), -1);
  EXPECT_EQ(GAL16V8.pair_of_pin(19, GalMode::COMPLEX), -1);
  EXPECT_EQ(GAL16V8.pair_of_pin(2, GalMode::SIMPLE), 0);
}

}  // namespace
