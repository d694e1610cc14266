// table_printer.h - the image printed as a table: address, byte and its bits.
#ifndef FUSEMILL_CHECK_TABLE_PRINTER_H
#define FUSEMILL_CHECK_TABLE_PRINTER_H

#include <cstdint>
#include <ostream>

#include "check/design_directives.h"

/// Writes the header line "address  byte  D7..D0", then the addresses
/// `first` to `last` (inclusive, below the image's size): the address in
/// four and the byte in two uppercase hexadecimal digits, then its bits D7
/// to D0, two blanks between the columns ("0003  07  00000111"). A run of
/// two or more addresses holding the same byte takes one line, its first
/// and last address joined by "-" ("0000-7FFF  FE  11111110").
///
/// With `names`, the header ends with the named bits, D7 first:
/// "address  byte  D7..D0  (D2 /ROM_CS, D0 /RAM_CS)".
///
/// A chip of fewer than 8 data bits (`width` 4) shows its own bits alone:
/// "D3..D0", the byte taken in those bits, and the names of those bits.
void print_truth_table(std::ostream& out, const std::uint8_t* bytes, std::uint32_t first,
                       std::uint32_t last, const DataBitNames& names = DataBitNames(),
                       unsigned width = 8);

#endif
