// table_printer.cc - one line per run of equal bytes of the image.
#include "check/table_printer.h"

#include "support/hex_digits.h"

void print_truth_table(std::ostream& out, const std::uint8_t* bytes, std::uint32_t first,
                       std::uint32_t last, const DataBitNames& names, unsigned width) {
  if (width == 0 || width > 8) width = 8;
  const int top = static_cast<int>(width) - 1;
  const unsigned mask = (1u << width) - 1u;
  out << "address  byte  D" << top << "..D0";
  const char* separator = "  (";
  for (int bit = top; bit >= 0; --bit) {
    if (names.label[bit].empty()) continue;
    out << separator << names.label[bit];
    separator = ", ";
  }
  out << (*separator == ',' ? ")\n" : "\n");
  // Counted in 64 bits, so that a range ending at the last address ends.
  for (std::uint64_t start = first; start <= last;) {
    const unsigned byte = bytes[start] & mask;
    std::uint64_t end = start;
    while (end < last && (bytes[end + 1] & mask) == byte) ++end;
    // Built whole: one stream write a line, not six formatted inserts.
    char line[4 + 1 + 4 + 2 + 2 + 2 + 8 + 1];
    char* p = put_hex(line, static_cast<std::uint32_t>(start), 4);
    if (end != start) {
      *p++ = '-';
      p = put_hex(p, static_cast<std::uint32_t>(end), 4);
    }
    *p++ = ' ';
    *p++ = ' ';
    p = put_hex(p, byte, 2);
    *p++ = ' ';
    *p++ = ' ';
    for (int bit = top; bit >= 0; --bit) *p++ = ((byte >> bit) & 1u) ? '1' : '0';
    *p++ = '\n';
    out.write(line, p - line);
    start = end + 1;
  }
}
