// truth_table.cc - one line per address of the image.
#include "check/truth_table.h"

#include "support/hex_digits.h"

void print_truth_table(std::ostream& out, const std::uint8_t* bytes, std::uint32_t size) {
  for (std::uint32_t address = 0; address < size; ++address) {
    // Built whole: one stream write a line, not six formatted inserts.
    char line[4 + 2 + 2 + 2 + 8 + 1];
    const unsigned byte = bytes[address];
    char* p = line;
    for (int shift = 12; shift >= 0; shift -= 4) *p++ = UPPER_HEX_DIGITS[(address >> shift) & 0xFu];
    *p++ = ' ';
    *p++ = ' ';
    *p++ = UPPER_HEX_DIGITS[byte >> 4];
    *p++ = UPPER_HEX_DIGITS[byte & 0xFu];
    *p++ = ' ';
    *p++ = ' ';
    for (int bit = 7; bit >= 0; --bit) *p++ = ((byte >> bit) & 1u) ? '1' : '0';
    *p++ = '\n';
    out.write(line, p - line);
  }
}
