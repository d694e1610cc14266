// pin.cc - reading and writing a pin; the active-low marks of a signal's name.
#include "directive/pin.h"

#include <cstring>

#include "support/hex_digits.h"

bool read_pin(const char* text, std::size_t length, Pin& pin) {
  if (!text || length < 2 || length > 3) return false;
  const char letter = text[0];
  if (letter != 'A' && letter != 'D') return false;
  const char digit = text[1];
  if (!is_hex_digit(digit)) return false;
  unsigned bit = static_cast<unsigned>(hex_digit(digit));
  if (length == 3) {
    // A10 to A15: "1" and a decimal digit, as a schematic writes them.
    if (letter != 'A' || digit != '1' || text[2] < '0' || text[2] > '5') return false;
    bit = 10 + static_cast<unsigned>(text[2] - '0');
  }
  if (letter == 'D' && bit > 7) return false;
  pin.data = letter == 'D';
  pin.bit = bit;
  return true;
}

std::ostream& operator<<(std::ostream& out, const Pin& pin) {
  return out << (pin.data ? 'D' : 'A') << LOWER_HEX_DIGITS[pin.bit & 15u];
}

bool is_active_low(const char* signal) {
  if (!signal || !*signal) return false;
  if (signal[0] == '/' || signal[0] == '!') return true;
  if (signal[0] == 'n' && signal[1] >= 'A' && signal[1] <= 'Z') return true;
  const std::size_t length = std::strlen(signal);
  const char last = signal[length - 1];
  if (last == '#' || last == '*') return true;
  return length > 2 && signal[length - 2] == '_' && (last == 'n' || last == 'L');
}
