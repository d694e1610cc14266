// gal_device.cc - the device table of the GALs, from their data sheets' fuse diagrams.
#include "gal/gal_device.h"

#include "chip/chip_table.h"

// The 16V8 and 20V8 columns alternate between dedicated inputs and cell
// pins; in simple mode the two middle cells have no path back, in complex
// mode the two outer ones.
const GalDevice GAL16V8 = {
    "GAL16V8", 20, 2194, 64, 32, 8,
    {{19, 0, 8}, {18, 8, 8}, {17, 16, 8}, {16, 24, 8}, {15, 32, 8}, {14, 40, 8}, {13, 48, 8},
     {12, 56, 8}},
    {2, 3, 4, 5, 6, 7, 8, 9, 1, 11, 0},
    20, 10,
    {2, 1, 3, 19, 4, 18, 5, 17, 6, 14, 7, 13, 8, 12, 9, 11},
    {2, 1, 3, 18, 4, 17, 5, 16, 6, 15, 7, 14, 8, 13, 9, 11},
    2048, 2056, 2120, 2128, 2192, 2193, false};

const GalDevice GAL20V8 = {
    "GAL20V8", 24, 2706, 64, 40, 8,
    {{22, 0, 8}, {21, 8, 8}, {20, 16, 8}, {19, 24, 8}, {18, 32, 8}, {17, 40, 8}, {16, 48, 8},
     {15, 56, 8}},
    {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1, 13, 14, 23, 0},
    24, 12,
    {2, 1, 3, 23, 4, 22, 5, 21, 6, 20, 7, 17, 8, 16, 9, 15, 10, 14, 11, 13},
    {2, 1, 3, 23, 4, 21, 5, 20, 6, 19, 7, 18, 8, 17, 9, 16, 10, 14, 11, 13},
    2560, 2568, 2632, 2640, 2704, 2705, false};

// Row 0 is the asynchronous reset, row 131 the synchronous preset; each
// cell's enable row comes before its terms.
const GalDevice GAL22V10 = {
    "GAL22V10", 24, 5892, 132, 44, 10,
    {{23, 1, 9}, {22, 10, 11}, {21, 21, 13}, {20, 34, 15}, {19, 49, 17}, {18, 66, 17},
     {17, 83, 15}, {16, 98, 13}, {15, 111, 11}, {14, 122, 9}},
    {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1, 13, 0},
    24, 12,
    {1, 23, 2, 22, 3, 21, 4, 20, 5, 19, 6, 18, 7, 17, 8, 16, 9, 15, 10, 14, 11, 13},
    {1, 23, 2, 22, 3, 21, 4, 20, 5, 19, 6, 18, 7, 17, 8, 16, 9, 15, 10, 14, 11, 13},
    5808, 5828, 0, 0, 0, 0, true};

const GalDevice* const GAL_DEVICES[] = {&GAL16V8, &GAL20V8, &GAL22V10};
const unsigned GAL_DEVICE_COUNT = sizeof GAL_DEVICES / sizeof GAL_DEVICES[0];

int GalDevice::cell_of_pin(unsigned pin) const {
  for (unsigned k = 0; k < cell_count; ++k) {
    if (cells[k].pin == pin) return static_cast<int>(k);
  }
  return -1;
}

int GalDevice::pair_of_pin(unsigned pin, GalMode mode) const {
  const unsigned* map = column_pins(mode);
  for (unsigned k = 0; k < pairs(); ++k) {
    if (pin != 0 && map[k] == pin) return static_cast<int>(k);
  }
  return -1;
}

unsigned GalDevice::term_rows(unsigned cell, GalMode mode) const {
  return cells[cell].rows - (has_enable_row(mode) ? 1 : 0);
}

unsigned GalDevice::first_term_row(unsigned cell, GalMode mode) const {
  return cells[cell].first_row + (has_enable_row(mode) ? 1 : 0);
}

const GalDevice* find_gal_device(const char* name) {
  // The part numbers as the chip table reads them: "16V8" in "ATF16V8B".
  static const char* const NUMBERS[] = {"16V8", "20V8", "22V10"};
  for (unsigned k = 0; k < GAL_DEVICE_COUNT; ++k) {
    if (names_part(name, NUMBERS[k])) return GAL_DEVICES[k];
  }
  return nullptr;
}

const char* gal_mode_name(GalMode mode) {
  switch (mode) {
    case GalMode::SIMPLE:
      return "simple";
    case GalMode::COMPLEX:
      return "complex";
    case GalMode::REGISTERED:
      return "registered";
    case GalMode::CELLS:
      break;
  }
  return "combinational";
}
