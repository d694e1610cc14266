// map_reading.h - a memory map built from a design's #bus, #map and #free directives, with its faults.
#ifndef FUSEMILL_MEMMAP_MAP_READING_H
#define FUSEMILL_MEMMAP_MAP_READING_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "directive/directive.h"
#include "memmap/memory_map.h"
#include "support/list.h"
#include "support/string.h"

/// The signals the #name directives give the chip's pins, the first for each.
struct PinNames {
  String address[16];
  String data[8];
};

/// A directive the map is read from, and its place in its reader's order.
struct PlacedDirective {
  Directive directive;
  std::size_t source = 0;
};

/// A fault of the map, told at directive `source`, `offset` bytes into its
/// text. Where it names a second directive (`other` not NO_OTHER), its
/// place goes between `text` and `tail`.
struct MapProblem {
  static const std::size_t NO_OTHER = static_cast<std::size_t>(-1);
  bool warning = false;  ///< else an error: the directive counts for nothing
  std::size_t source = 0;
  std::size_t offset = 0;
  std::string text;
  std::size_t other = NO_OTHER;
  std::string tail;
};

/// Builds the map of a chip of `inputs` address lines (1 to 16) from the
/// BUS, MAP and FREE directives among `directives` (the others are passed
/// over), their words resolved by `names`. A directive with a fault is left
/// out, its error in `problems`: a line on the bus twice or beyond the
/// chip; a range beyond the bus or off the chip's decode grain ("C100-FFFF
/// doesn't start on a 2 KiB boundary: the PROM sees A15 to A11 alone;
/// C000-FFFF or C800-FFFF"); a select that is no data bit named by #name; a
/// condition on no input off the bus; the first #map when there is no #bus.
/// A #free's addresses are the CPU's with a bus (unless it says "chip"),
/// the chip's without. Two selects active at one chip address that no #free
/// takes out, from lines of which none names both, are a warning at the
/// later line, once for each pair of selects, at its lowest CPU address.
MemoryMap read_memory_map(const List<PlacedDirective>& directives, const PinNames& names,
                          unsigned inputs, List<MapProblem>& problems);

/// The chip addresses of an EXPECT, MAP or FREE's address or range (the
/// CPU's through the map's bus with `cpu`, else the chip's) that meet the
/// conditions, as cubes: for an EXPECT the chip addresses its CPU addresses
/// reach, for a MAP or FREE those it holds whole. False, with its error in
/// `problems`, for a range beyond the bus or the chip, a #map or #free off
/// the decode grain, or a condition that names no input off the bus.
bool read_span(const MemoryMap& map, const Directive& directive, bool cpu,
               const List<ExpectBit>& conditions, const PinNames& names, std::size_t source,
               List<ChipCube>& cubes, List<MapProblem>& problems);

/// A CPU address as the map's findings write it: "0x8800", as many digits
/// as the bus spans, four at least.
std::string cpu_address_text(const MemoryMap& map, std::uint32_t address);

/// A chip address as the findings write it: "11", the digits its lines take.
std::string chip_address_text(const MemoryMap& map, std::uint32_t address);

/// The lowest CPU address (with the map's bus; else the chip address
/// itself) of the chip addresses in `set`; `found` false when it is empty.
std::uint32_t first_address(const MemoryMap& map, const ChipAddressSet& set,
                            std::uint32_t& chip_address, bool& found);

#endif
