// gal_logic.h - what a GAL's fuse map makes of its pins: decoded once, evaluated at any input.
#ifndef FUSEMILL_GAL_GAL_LOGIC_H
#define FUSEMILL_GAL_GAL_LOGIC_H

#include <cstdint>

#include "gal/fuse_map.h"
#include "gal/gal_device.h"

/// What a cell does with its pin.
enum class CellUse : std::uint8_t {
  INPUT,          ///< never drives it: the pin is an input where a column reads it
  COMBINATIONAL,  ///< drives it with its sum of terms, where its enable is true
  REGISTERED,     ///< drives it from a flip-flop: no logic of the inputs alone
};

/// A product-term row: true where every column with an intact fuse is 1.
/// A row that is not live (its product-term-disable fuse says so) is false.
struct GalRow {
  std::uint64_t intact = 0;  ///< bit c: the fuse of column c is intact
  bool live = true;
};

/// A cell as its fuses set it.
struct GalCellLogic {
  unsigned pin = 0;
  CellUse use = CellUse::INPUT;
  bool active_high = true;   ///< the polarity fuse: the pin is the sum, else its complement
  bool has_enable = false;   ///< an enable row; else the output is always enabled
  GalRow enable;
  unsigned terms = 0;
  GalRow term[16];
};

/// A device's fuse map decoded: its mode, each cell, the pins of the columns.
struct GalLogic {
  const GalDevice* device = nullptr;
  GalMode mode = GalMode::SIMPLE;
  bool mode_valid = true;  ///< false for SYN 0 and AC0 0, which no data sheet defines
  GalCellLogic cells[GAL_MAX_CELLS];
  const unsigned* column_pins = nullptr;
};

/// Decodes a map of the device's fuses (a map of another count reads its
/// missing fuses as 0).
GalLogic decode_gal(const GalDevice& device, const FuseMap& fuses);

/// The pins after an evaluation: bit p set in `driven` where a cell drives
/// pin p, in `high` where pin p is high (an input as given, an output as
/// driven).
struct GalPins {
  std::uint32_t driven = 0;
  std::uint32_t high = 0;
  bool settled = true;  ///< false where feedback never settled (a loop that oscillates)
};

/// The pins with the inputs at `inputs` (bit p: pin p high; bits of driven
/// pins ignored). Outputs read back through the array settle by repeated
/// evaluation, as a chain of cells does.
GalPins evaluate_gal(const GalLogic& logic, std::uint32_t inputs);

/// Whether a row is true with the columns at `columns` (bit c: column c is 1).
inline bool row_true(const GalRow& row, std::uint64_t columns) {
  return row.live && (row.intact & ~columns) == 0;
}

/// The columns' values with the pins at `high`.
std::uint64_t column_values(const GalLogic& logic, std::uint32_t high);

#endif
