// hex_digits.h - the hexadecimal digit characters and the value of one.
#ifndef FUSEMILL_SUPPORT_HEX_DIGITS_H
#define FUSEMILL_SUPPORT_HEX_DIGITS_H

#include <cstdint>

/// The digit of each value 0 to 15: uppercase as files take them, lowercase
/// as the console and the address-bit needles write them.
inline constexpr char UPPER_HEX_DIGITS[] = "0123456789ABCDEF";
inline constexpr char LOWER_HEX_DIGITS[] = "0123456789abcdef";

/// True for "0".."9", "A".."F" and "a".."f".
inline bool is_hex_digit(char ch) {
  return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

/// The value of a character read as a hexadecimal digit, the character taken
/// as a signed 8-bit number: ch - 87 from "a" up, ch - 55 from "A" up, ch - 48
/// below. "0".."9", "A".."F" and "a".."f" give 0 to 15; no character is
/// refused, every other one gives some other value ("G" and "g" 16, NUL -48,
/// bytes from 0x80 up negative), and callers decide what such values mean.
inline int hex_digit_value(char ch) {
  const int c = static_cast<signed char>(ch);
  if (c >= 'a') return c - 87;
  if (c >= 'A') return c - 55;
  return c - 48;
}

/// Reads the hexadecimal digits (either case) that `text` starts with, at
/// most `most` of them (1 to 8): their value into `value`, and returns how
/// many were read, 0 when the text starts with none (`value` then 0). Reading
/// stops at the first byte that is no digit, the text's end among them.
inline unsigned read_hex_digits(const char* text, unsigned most, std::uint32_t& value) {
  value = 0;
  unsigned count = 0;
  while (count < most && is_hex_digit(text[count])) {
    value = value << 4 | static_cast<std::uint32_t>(hex_digit_value(text[count]));
    ++count;
  }
  return count;
}

#endif
