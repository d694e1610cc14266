// pin.h - a pin of the chip a directive names: an address line or a data bit, and signal polarity.
#ifndef FUSEMILL_DIRECTIVE_PIN_H
#define FUSEMILL_DIRECTIVE_PIN_H

#include <cstddef>
#include <ostream>

/// An address line A0 to A15 or a data bit D0 to D7.
struct Pin {
  bool data = false;  ///< a data bit; else an address line
  unsigned bit = 0;   ///< 0 to 15 for a line, 0 to 7 for a data bit

  bool operator==(const Pin& other) const { return data == other.data && bit == other.bit; }
  bool operator!=(const Pin& other) const { return !(*this == other); }
};

/// Reads the `length` bytes at `text` as a pin, as fusemill's tokens write
/// them (A0 to A9, Aa to Af or AA to AF, D0 to D7) or as a schematic does
/// (A10 to A15). Returns false, `pin` unchanged, for anything else: a
/// lowercase "a" or "d", A16, D8, a third digit.
bool read_pin(const char* text, std::size_t length, Pin& pin);

/// Writes the pin as fusemill's token: "A0" to "A9", "Aa" to "Af", "D0" to "D7".
std::ostream& operator<<(std::ostream& out, const Pin& pin);

/// True when the signal's name marks it active low: a leading "/" or "!", a
/// leading "n" before an uppercase letter ("nRAM"), or a trailing "#", "*",
/// "_n" or "_L". A null or empty name is active high.
bool is_active_low(const char* signal);

#endif
