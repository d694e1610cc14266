// gal_device.h - the GAL devices: pins, fuse layout, output cells and the array's input columns.
#ifndef FUSEMILL_GAL_GAL_DEVICE_H
#define FUSEMILL_GAL_GAL_DEVICE_H

#include <cstdint>

/// How a GAL16V8 or GAL20V8 is configured as a whole (SYN and AC0). The
/// GAL22V10 has one configuration; its cells choose for themselves.
enum class GalMode : std::uint8_t {
  SIMPLE,      ///< SYN 1, AC0 0: 8 terms per output, outputs always enabled
  COMPLEX,     ///< SYN 1, AC0 1: 7 terms and an enable term per output
  REGISTERED,  ///< SYN 0, AC0 1: pin 1 the clock, one pin the outputs' enable
  CELLS,       ///< the GAL22V10: each cell's two fuses choose
};

/// An output cell: its pin and the rows of the array it owns. Where the cell
/// has an enable row (the GAL22V10, and the 16V8/20V8 in complex mode), it is
/// the first of its rows.
struct GalCell {
  unsigned pin;
  unsigned first_row;
  unsigned rows;
};

/// The most cells and column pairs of any device.
const unsigned GAL_MAX_CELLS = 10;
const unsigned GAL_MAX_PAIRS = 22;

/// A device's fixed facts, from its data sheet. A column pair k of the array
/// carries a pin's level in column 2k and its complement in column 2k + 1.
struct GalDevice {
  const char* name;     ///< "GAL16V8", "GAL20V8", "GAL22V10"
  unsigned pins;        ///< the package's pins: 20 or 24
  unsigned fuses;       ///< the JEDEC file's QF
  unsigned rows;        ///< product-term rows of the array
  unsigned columns;     ///< fuses per row: twice the column pairs
  unsigned cell_count;  ///< output cells, cell 0 on the highest pin
  GalCell cells[GAL_MAX_CELLS];
  /// The pins that are only inputs, in the order a default assignment takes
  /// them; 0 ends the list.
  unsigned inputs[16];
  unsigned vcc;     ///< the power pin
  unsigned ground;  ///< the ground pin
  /// The pin of each column pair in simple mode (the 22V10: always), and
  /// in complex mode; 0 where the pair reads no pin.
  unsigned simple_columns[GAL_MAX_PAIRS];
  unsigned complex_columns[GAL_MAX_PAIRS];
  /// The GAL16V8 and GAL20V8: the first fuse of the polarity (XOR) fuses, of
  /// the signature, of AC1 (one per cell), of product-term disable (one per
  /// row), then SYN and AC0. The GAL22V10: `polarity` is its cells' first
  /// fuse pair (S0 polarity, S1 combinational), `signature` its signature.
  unsigned polarity;
  unsigned signature;
  unsigned ac1;
  unsigned ptd;
  unsigned syn;
  unsigned ac0;
  bool cell_fuses;  ///< the GAL22V10: two fuses per cell, no mode fuses

  /// The column pairs of a row.
  unsigned pairs() const { return columns / 2; }
  /// The pin of each column pair in a mode.
  const unsigned* column_pins(GalMode mode) const {
    return mode == GalMode::COMPLEX ? complex_columns : simple_columns;
  }
  /// The cell on a pin, or -1 where the pin has none.
  int cell_of_pin(unsigned pin) const;
  /// The column pair that reads a pin in a mode, or -1 where none does.
  int pair_of_pin(unsigned pin, GalMode mode) const;
  /// The rows of a cell that hold product terms (its enable row not counted
  /// where the mode gives it one).
  unsigned term_rows(unsigned cell, GalMode mode) const;
  /// The first of those rows.
  unsigned first_term_row(unsigned cell, GalMode mode) const;
  /// Whether a cell has an enable row in the mode.
  bool has_enable_row(GalMode mode) const { return cell_fuses || mode == GalMode::COMPLEX; }
};

extern const GalDevice GAL16V8;
extern const GalDevice GAL20V8;
extern const GalDevice GAL22V10;

/// The devices a user may name, in the order a fit tries them.
extern const GalDevice* const GAL_DEVICES[];
extern const unsigned GAL_DEVICE_COUNT;

/// The device whose fuse map a part name takes, as the chip table matches
/// names (case, a maker's prefix and a package or speed suffix not
/// counting): "GAL16V8", "ATF16V8B" and "gal16v8d-15" give the GAL16V8,
/// "ATF22V10C" the GAL22V10. Null for any other name.
const GalDevice* find_gal_device(const char* name);

/// Writes the mode's name as the file's header gives it: "simple",
/// "complex", "registered", "combinational" (the 22V10 as fitted).
const char* gal_mode_name(GalMode mode);

#endif
