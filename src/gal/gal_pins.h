// gal_pins.h - which GAL pin carries which address line and data bit, and what the map gives there.
#ifndef FUSEMILL_GAL_GAL_PINS_H
#define FUSEMILL_GAL_GAL_PINS_H

#include <cstdint>
#include <string>

#include "gal/gal_logic.h"

/// The pins of a PROM's signals on a GAL: 0 where a signal has none.
struct GalPinTable {
  unsigned lines = 0;          ///< address lines A0 to A(lines - 1)
  unsigned line_pin[16] = {};  ///< the pin of each address line
  unsigned bit_pin[8] = {};    ///< the pin of each data bit; 0: not on the GAL
  unsigned enables = 0;            ///< chip enables: inputs of their own, no address lines
  unsigned enable_pin[8] = {};
  bool enable_low[8] = {};         ///< the enable is active low
  /// A bit split over two cells: the spare cell's pin, which holds part of
  /// its sum and feeds it back; 0 for none.
  unsigned part_pin[8] = {};
};

/// The data bits the map gives at a PROM address: bit d of `value` is the
/// level of bit d's pin, bit d of `driven` set where a cell drives it. Bits
/// without a pin read 0, not driven. `settled` false where feedback didn't.
struct GalRead {
  std::uint8_t value = 0;
  std::uint8_t driven = 0;
  bool settled = true;
};
/// The enables at their active levels, but those whose bit `inactive` sets.
GalRead read_gal(const GalLogic& logic, const GalPinTable& table, std::uint32_t address,
                 std::uint32_t inactive = 0);

/// Writes the table as the header of a JEDEC file gives it, one used pin a
/// line in pin order: "pin 2 = A0 CPU_A11" (the name where `names` has one),
/// "pin 11 = /CE1" for an enable, "pin 15 = (part of D3)" for a spare cell
/// that holds part of a bit. `line_names` and `bit_names` hold a name
/// or null per signal, `enable_names` one per enable.
void write_pin_lines(std::string& out, const GalPinTable& table, const char* const* line_names,
                     const char* const* bit_names, const char* const* enable_names = nullptr);

/// Reads the "pin N = SIGNAL" lines of a header into the table (a signal
/// that is no line or bit is an enable, active low where its name says so,
/// its name into `enable_names` where given; "(part of D3)" a spare cell's,
/// whose pin the map drives itself); other lines are passed over. False with `why` on a line that says "pin" and can't be
/// read, or a pin or signal given twice.
bool read_pin_lines(const std::string& header, GalPinTable& table, std::string& why,
                    std::string* enable_names = nullptr);

#endif
