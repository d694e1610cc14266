// memory_map.h - for each data bit, the address ranges where it is 1.
#ifndef FUSEMILL_CHECK_MEMORY_MAP_H
#define FUSEMILL_CHECK_MEMORY_MAP_H

#include <cstddef>
#include <cstdint>
#include <ostream>

#include "check/design_directives.h"

/// Ranges written on one line of the map; the rest are counted.
const std::size_t MAX_MAP_RANGES = 16;

/// Writes the header line "bit  addresses where it is 1", then one line
/// for each data bit in `bits` (bit n of the mask for Dn), D0 first: the
/// bit, the ranges of addresses from `first` to `last` (inclusive, below
/// the image's size) where it is 1, each "FROM-TO" in four uppercase
/// hexadecimal digits, inclusive, at most MAX_MAP_RANGES of them and then
/// "and N more ranges", and the number of those addresses ("D1  0002-0005
/// 000A-000D  8 addresses"). A bit that is 1 nowhere there reads "none".
///
/// With `names`, a named bit is shown by its signal's name ("D0 /RAM_CS"),
/// and one whose signal is active low by the ranges where it is 0, active:
/// "D0 /RAM_CS (active at 0)  8000-9FFF  8192 addresses"; the header then
/// says so.
void print_memory_map(std::ostream& out, const std::uint8_t* bytes, std::uint32_t first,
                      std::uint32_t last, unsigned bits,
                      const DataBitNames& names = DataBitNames());

#endif
