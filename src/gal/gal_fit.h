// gal_fit.h - a PROM's data bits, each a sum of products in both phases, placed on a GAL's cells.
#ifndef FUSEMILL_GAL_GAL_FIT_H
#define FUSEMILL_GAL_GAL_FIT_H

#include <string>

#include "gal/fuse_map.h"
#include "gal/gal_device.h"
#include "gal/gal_pins.h"
#include "logic/cube.h"

/// What is to go on the GAL: the address lines, and per data bit its covers
/// in both phases (the bit itself, and its complement) and whether it takes
/// a pin. Pins a design asks for are given; 0 leaves the choice to the fit.
struct GalFitRequest {
  const GalDevice* device = nullptr;
  unsigned lines = 0;
  unsigned line_pin[16] = {};
  bool used[8] = {};          ///< the bit takes a pin
  const Cover* ones[8] = {};  ///< the bit's 1s, for each used bit
  const Cover* zeros[8] = {}; ///< its 0s
  unsigned bit_pin[8] = {};
  /// Chip enables: each an input of its own; every output's enable term is
  /// the AND of them, each at its level (complex mode on the 16V8 and 20V8).
  unsigned enables = 0;
  bool enable_low[8] = {};
  unsigned enable_pin[8] = {};
};

/// The fitted map: its mode, the pins, and per used bit the phase written
/// (active low: the cell sums its 0s), its terms and its cell's room.
struct GalFit {
  FuseMap fuses;
  GalMode mode = GalMode::SIMPLE;
  GalPinTable pins;
  bool active_low[8] = {};
  unsigned terms[8] = {};
  unsigned room[8] = {};
  /// A bit too wide for its cell, split: `part_terms` of its terms on the
  /// spare cell of pins.part_pin, the rest and that pin's feedback on its own.
  unsigned part_terms[8] = {};
  unsigned part_room[8] = {};
};

/// Whether a pin can carry an address line in the mode (a dedicated input,
/// or a cell's pin that the array reads back), or a data bit (a cell's pin).
bool gal_pin_takes_line(const GalDevice& device, GalMode mode, unsigned pin);
bool gal_pin_takes_bit(const GalDevice& device, unsigned pin);

/// The mode a device is fitted in: on the 16V8 and 20V8 simple, or complex
/// where the outputs have enables.
GalMode gal_fit_mode(const GalDevice& device, bool enables = false);

/// Places the lines and bits (the pins asked for first; then lines on the
/// dedicated inputs in order and on the cells the outputs leave free, the
/// narrowest first; bits with the most terms on the widest free cells),
/// each bit in its phase of fewer terms (its 1s on a tie), and sets every
/// fuse for it. A bit wider than its cell is split where a free cell reads
/// back: that cell sums part of its terms, and the bit's own cell ORs the
/// rest with its pin. False with `why`, one finding a line (each ending in a line
/// feed), where the signals don't fit the pins or a bit's terms its cell;
/// the devices of the list that would take it are named there.
bool fit_gal(const GalFitRequest& request, GalFit& fit, std::string& why);

#endif
