// hex_digits.h - uppercase hexadecimal numbers for the checker's messages.
#ifndef FUSEMILL_CHECK_HEX_DIGITS_H
#define FUSEMILL_CHECK_HEX_DIGITS_H

#include <cstdint>
#include <ostream>

/// Writes the value in uppercase hexadecimal, at least `width` digits (zeros
/// in front, 8 at most), more where it needs them. The stream's own settings are not
/// used and not changed.
inline void put_hex(std::ostream& out, std::uint32_t value, int width) {
  static const char DIGITS[] = "0123456789ABCDEF";
  char text[8];
  int digits = 1;
  while (digits < 8 && (value >> (4 * digits)) != 0) ++digits;
  if (digits < width) digits = width > 8 ? 8 : width;
  for (int i = 0; i < digits; ++i) text[i] = DIGITS[(value >> (4 * (digits - 1 - i))) & 0xFu];
  out.write(text, digits);
}

#endif
