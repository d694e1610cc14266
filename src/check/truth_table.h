// truth_table.h - the image as a table: address, byte and its bits.
#ifndef FUSEMILL_CHECK_TRUTH_TABLE_H
#define FUSEMILL_CHECK_TRUTH_TABLE_H

#include <cstdint>
#include <ostream>

/// Writes one line per address from 0: the address in four and the byte in
/// two uppercase hexadecimal digits, then its bits D7 to D0, two blanks
/// between the columns ("0003  07  00000111").
void print_truth_table(std::ostream& out, const std::uint8_t* bytes, std::uint32_t size);

#endif
