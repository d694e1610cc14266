// hex_digits.h - hexadecimal digits: their characters, reading numbers of them and writing them.
#ifndef FUSEMILL_SUPPORT_HEX_DIGITS_H
#define FUSEMILL_SUPPORT_HEX_DIGITS_H

#include <cstdint>
#include <ostream>
#include <string>

/// The digit of each value 0 to 15: uppercase as files take them, lowercase
/// as the console and the address-bit needles write them.
inline constexpr char UPPER_HEX_DIGITS[] = "0123456789ABCDEF";
inline constexpr char LOWER_HEX_DIGITS[] = "0123456789abcdef";

/// The value 0 to 15 of "0".."9", "A".."F" and "a".."f"; -1 for every other byte.
inline int hex_digit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

/// True for "0".."9", "A".."F" and "a".."f".
inline bool is_hex_digit(char ch) { return hex_digit(ch) >= 0; }

/// The value of a character read as a hexadecimal digit as fusemill reads
/// one, the character taken as a signed 8-bit number: ch - 87 from "a" up,
/// ch - 55 from "A" up, ch - 48 below. "0".."9", "A".."F" and "a".."f" give
/// 0 to 15; no character is refused, every other one gives some other value
/// ("G" and "g" 16, NUL -48, bytes from 0x80 up negative), and callers
/// decide what such values mean. Where a byte that is no digit is to be
/// told apart, hex_digit is the one to use.
inline int hex_digit_value(char ch) {
  const int c = static_cast<signed char>(ch);
  if (c >= 'a') return c - 87;
  if (c >= 'A') return c - 55;
  return c - 48;
}

/// Reads the hexadecimal digits (either case) that `text` starts with, at
/// most `most` of them (8 at most): their value into `value`, and returns
/// how many were read, 0 when the text starts with none (`value` then 0).
/// Reading stops at the first byte that is no digit, a NUL among them.
unsigned read_hex_digits(const char* text, unsigned most, std::uint32_t& value);

/// The letters a number is written with.
enum class HexCase : std::uint8_t { UPPER, LOWER };

/// Writes the value in hexadecimal at `to`, at least `width` digits (zeros
/// in front, 16 at most), more where it needs them, and no NUL; returns the
/// end of the digits.
char* put_hex(char* to, std::uint64_t value, int width, HexCase letters = HexCase::UPPER);

/// The same on a stream. The stream's own settings are not used and not changed.
void put_hex(std::ostream& out, std::uint64_t value, int width, HexCase letters = HexCase::UPPER);

/// The same as a text.
std::string hex_text(std::uint64_t value, int width, HexCase letters = HexCase::UPPER);

#endif
