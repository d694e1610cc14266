// hex_number.h - uppercase hexadecimal numbers for messages about dumps and images.
#ifndef FUSEMILL_DUMP_HEX_NUMBER_H
#define FUSEMILL_DUMP_HEX_NUMBER_H

#include <cstdint>
#include <ostream>

#include "support/hex_digits.h"

/// Writes the value in uppercase hexadecimal, at least `width` digits (zeros
/// in front, 8 at most), more where it needs them. The stream's own settings are not
/// used and not changed.
inline void put_hex(std::ostream& out, std::uint32_t value, int width) {
  char text[8];
  int digits = 1;
  while (digits < 8 && (value >> (4 * digits)) != 0) ++digits;
  if (digits < width) digits = width > 8 ? 8 : width;
  for (int i = 0; i < digits; ++i) text[i] = UPPER_HEX_DIGITS[(value >> (4 * (digits - 1 - i))) & 0xFu];
  out.write(text, digits);
}

#endif
