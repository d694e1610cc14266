// hex_digits.cc - reading and writing hexadecimal numbers.
#include "support/hex_digits.h"

namespace {

const unsigned READ_DIGITS = 8;    // of a 32-bit number
const unsigned WRITTEN_DIGITS = 16;  // of a 64-bit number

}  // namespace

unsigned read_hex_digits(const char* text, unsigned most, std::uint32_t& value) {
  if (most > READ_DIGITS) most = READ_DIGITS;
  value = 0;
  unsigned count = 0;
  for (; count < most; ++count) {
    const int digit = hex_digit(text[count]);
    if (digit < 0) break;
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  return count;
}

char* put_hex(char* to, std::uint64_t value, int width, HexCase letters) {
  const char* digit = letters == HexCase::UPPER ? UPPER_HEX_DIGITS : LOWER_HEX_DIGITS;
  unsigned digits = 1;
  while (digits < WRITTEN_DIGITS && (value >> (4 * digits)) != 0) ++digits;
  if (width > static_cast<int>(digits)) {
    digits = width > static_cast<int>(WRITTEN_DIGITS) ? WRITTEN_DIGITS
                                                      : static_cast<unsigned>(width);
  }
  for (unsigned i = digits; i-- > 0;) *to++ = digit[(value >> (4 * i)) & 0xFu];
  return to;
}

void put_hex(std::ostream& out, std::uint64_t value, int width, HexCase letters) {
  char text[WRITTEN_DIGITS];
  out.write(text, put_hex(text, value, width, letters) - text);
}

std::string hex_text(std::uint64_t value, int width, HexCase letters) {
  char text[WRITTEN_DIGITS];
  return std::string(text, put_hex(text, value, width, letters));
}
