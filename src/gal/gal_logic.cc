// gal_logic.cc - decoding a GAL's fuse map into cells and rows, and evaluating it.
#include "gal/gal_logic.h"

namespace {

// The mask gets a bit for each fuse that reads 0, column c at bit c; in the GAL16V8, row 2 column
// 5 is fuse 2 * 32 + 5 = 69. A map shorter than the device reads 0 past its end, so those columns
// count as intact.
GalRow read_row(const GalDevice& device, const FuseMap& fuses, unsigned row) {
  GalRow result;
  for (unsigned column = 0; column < device.columns; ++column) {
    if (!fuses.get(row * device.columns + column))
      result.intact |= std::uint64_t{1} << column;
  }
  // The 16V8 and 20V8 disable a row with a product-term-disable fuse of 0.
  if (!device.cell_fuses) result.live = fuses.get(device.ptd + row);
  return result;
}

GalMode mode_of(const GalDevice& device, const FuseMap& fuses, bool& valid) {
  valid = true;
  if (device.cell_fuses) return GalMode::CELLS;
  const bool syn = fuses.get(device.syn);
  const bool ac0 = fuses.get(device.ac0);
  if (syn) return ac0 ? GalMode::COMPLEX : GalMode::SIMPLE;
  // SYN 0 with AC0 0 is none of the modes: it is reported through `valid`, and decoding still goes
  // on as registered.
  valid = ac0;
  return GalMode::REGISTERED;
}

}  // namespace

GalLogic decode_gal(const GalDevice& device, const FuseMap& fuses) {
  GalLogic logic;
  // The result points into the device, here and in column_pins, so the device must outlive it.
  logic.device = &device;
  logic.mode = mode_of(device, fuses, logic.mode_valid);
  logic.column_pins = device.column_pins(logic.mode);
  for (unsigned k = 0; k < device.cell_count; ++k) {
    GalCellLogic& cell = logic.cells[k];
    cell.pin = device.cells[k].pin;
    if (device.cell_fuses) {
      cell.active_high = fuses.get(device.polarity + 2 * k);
      cell.use = fuses.get(device.polarity + 2 * k + 1) ? CellUse::COMBINATIONAL
                                                          : CellUse::REGISTERED;
    } else {
      cell.active_high = fuses.get(device.polarity + k);
      const bool ac1 = fuses.get(device.ac1 + k);
      switch (logic.mode) {
        case GalMode::SIMPLE:
          cell.use = ac1 ? CellUse::INPUT : CellUse::COMBINATIONAL;
          break;
        case GalMode::COMPLEX:
          // AC1 has no say in this mode.
          cell.use = CellUse::COMBINATIONAL;
          break;
        case GalMode::REGISTERED:
        case GalMode::CELLS:
          cell.use = ac1 ? CellUse::COMBINATIONAL : CellUse::REGISTERED;
          break;
      }
    }
    // A registered-mode cell that is combinational has an enable row too.
    cell.has_enable = device.has_enable_row(logic.mode) ||
                      (logic.mode == GalMode::REGISTERED && cell.use == CellUse::COMBINATIONAL);
    const unsigned first = device.cells[k].first_row;
    if (cell.has_enable) cell.enable = read_row(device, fuses, first);
    // The enable row comes first, so the terms start one row later: cell 1 of a complex GAL16V8
    // has its enable in row 8 and 7 terms in rows 9 to 15.
    const unsigned skip = cell.has_enable ? 1 : 0;
    cell.terms = device.cells[k].rows - skip;
    for (unsigned t = 0; t < cell.terms; ++t)
      cell.term[t] = read_row(device, fuses, first + skip + t);
  }
  return logic;
}

// Bit p of `high` is pin p. With pair 0 on pin 2, a high pin sets column 0 and a low one column 1;
// a pair without a pin sets neither.
std::uint64_t column_values(const GalLogic& logic, std::uint32_t high) {
  std::uint64_t columns = 0;
  for (unsigned k = 0; k < logic.device->pairs(); ++k) {
    const unsigned pin = logic.column_pins[k];
    if (pin == 0) continue;
    const bool level = ((high >> pin) & 1) != 0;
    columns |= std::uint64_t{1} << (2 * k + (level ? 0 : 1));
  }
  return columns;
}

// Repeats passes over the cells, feeding each pass's pin levels into the next, until a pass
// changes nothing.
GalPins evaluate_gal(const GalLogic& logic, std::uint32_t inputs) {
  const GalDevice& device = *logic.device;
  GalPins pins;
  // An enable that is false leaves the pin to its input.
  std::uint32_t high = inputs;
  // Each pass settles at least one more cell of a chain of feedback.
  for (unsigned pass = 0; pass <= device.cell_count + 1; ++pass) {
    const std::uint64_t columns = column_values(logic, high);
    // Starting from the inputs again lets a pin whose enable has turned false fall back to its
    // input level.
    std::uint32_t next = inputs;
    std::uint32_t driven = 0;
    for (unsigned k = 0; k < device.cell_count; ++k) {
      const GalCellLogic& cell = logic.cells[k];
      // Registered cells are not computed: their pins keep the level given in `inputs`.
      if (cell.use != CellUse::COMBINATIONAL) continue;
      if (cell.has_enable && !row_true(cell.enable, columns)) continue;
      bool sum = false;
      for (unsigned t = 0; t < cell.terms && !sum; ++t) sum = row_true(cell.term[t], columns);
      const std::uint32_t bit = std::uint32_t{1} << cell.pin;
      driven |= bit;
      next &= ~bit;
      // An active-low cell with a false sum drives its pin high.
      if (sum == cell.active_high) next |= bit;
    }
    pins.driven = driven;
    if (next == high) {
      pins.high = high;
      return pins;
    }
    high = next;
  }
  // The levels still changed in the last pass, as in a feedback loop that oscillates; `high` and
  // `driven` are that pass's.
  pins.high = high;
  pins.settled = false;
  return pins;
}
