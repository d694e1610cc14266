// map_view.h - each select of a design with a bus, shown in the CPU's addresses.
#ifndef FUSEMILL_CHECK_MAP_VIEW_H
#define FUSEMILL_CHECK_MAP_VIEW_H

#include <cstddef>
#include <ostream>

#include "check/design.h"
#include "memmap/memory_map.h"

/// CPU ranges shown for a select; one with more is shown as patterns.
const std::size_t MAX_VIEW_RANGES = 4;

/// Writes "-m" in the map's terms: a header, then for each data bit in
/// `bits` (D0 first) the bit with its name and where the image makes it
/// active (1, or 0 for an active-low name): up to MAX_VIEW_RANGES ranges of
/// CPU addresses ("0000-7FFF"), or the products of a minimal cover of its
/// active set as patterns, a CPU address with "x" for each digit it leaves
/// free ("xx4x"), or where a digit is half free the bus lines' values
/// ("A15=1 A14=1"), and the inputs off the bus they need ("/IORQ=active");
/// "none" where it is never active.
void print_map_view(std::ostream& out, const Design& design, const MemoryMap& map, unsigned bits);

#endif
