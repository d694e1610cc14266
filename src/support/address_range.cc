// address_range.cc - reading "FROM-TO" in hexadecimal.
#include "support/address_range.h"

#include "support/hex_digits.h"

namespace {

// The most digits of an address: 32 bits.
const unsigned ADDRESS_DIGITS = 8;

// One address from `text`, the end of its digits in `end`; false for no
// digit, or for a ninth one (`end` then at it).
bool read_address(const char* text, std::uint32_t& value, const char*& end) {
  const unsigned digits = read_hex_digits(text, ADDRESS_DIGITS, value);
  end = text + digits;
  return digits > 0 && !is_hex_digit(*end);
}

}  // namespace

int read_address_range(const char* text, AddressRange& range, SingleAddress single) {
  if (!text) return 0;
  AddressRange read;
  const char* end = text;
  if (!read_address(text, read.first, end)) return static_cast<int>(end - text);
  read.last = read.first;
  if (*end == '-') {
    if (!read_address(end + 1, read.last, end)) return static_cast<int>(end - text);
  } else if (single == SingleAddress::REFUSED) {
    return static_cast<int>(end - text);
  }
  if (*end) return static_cast<int>(end - text);
  if (read.last < read.first) return 0;
  range = read;
  return -1;
}
