// memory_map.h - a decoder's memory map: its bus, the lines that make selects active, the free ones.
#ifndef FUSEMILL_MEMMAP_MEMORY_MAP_H
#define FUSEMILL_MEMMAP_MEMORY_MAP_H

#include <cstddef>
#include <cstdint>

#include "directive/directive.h"
#include "memmap/chip_cube.h"
#include "memmap/cpu_bus.h"
#include "support/list.h"

/// A #map or #free as the chip sees it: the chip addresses where it holds,
/// its CPU range as written (for its findings), and the directive's place
/// in its reader's order.
struct MapArea {
  MapArea(const Directive& given, std::size_t place) : directive(given), source(place) {}

  List<ChipCube> cubes;
  std::uint8_t selects = 0;  ///< #map: data bit d set for each select it makes active
  Directive directive;
  std::size_t source = 0;
};

/// What a select is at one chip address.
enum class Level { INACTIVE, ACTIVE, FREE };

/// Each select's level at every chip address.
struct MapTarget {
  explicit MapTarget(unsigned inputs = 0) : free(inputs) {
    for (ChipAddressSet& set : active) set = ChipAddressSet(inputs);
  }
  std::uint8_t selects = 0;     ///< the data bits some #map names
  std::uint8_t active_low = 0;  ///< the selects whose signal is active low
  ChipAddressSet active[8];     ///< where each select's #map lines hold
  ChipAddressSet free;          ///< where a #free holds: every select is free

  /// The select's level at a chip address (INACTIVE for a bit that is no select).
  Level level(unsigned bit, std::uint32_t address) const {
    if (free.contains(address)) return Level::FREE;
    return active[bit].contains(address) ? Level::ACTIVE : Level::INACTIVE;
  }
  /// The data bit's value for a level: active is 0 for an active-low select.
  bool value(unsigned bit, Level level) const {
    return (level == Level::ACTIVE) != (((active_low >> bit) & 1u) != 0);
  }
};

/// A decoder's map: the chip's address lines, its bus, its #map and #free
/// lines in their order.
struct MemoryMap {
  unsigned inputs = 0;  ///< the chip's address lines
  CpuBus bus;
  List<MapArea> lines;
  List<MapArea> frees;
  std::uint8_t selects = 0;
  std::uint8_t active_low = 0;

  /// Whether the map says anything: a #map or a #free.
  bool is_empty() const { return lines.is_empty() && frees.is_empty(); }
  /// Each select active where one of its lines holds, inactive elsewhere,
  /// free wherever a #free holds.
  MapTarget target() const;
  /// The addresses where a #free holds.
  ChipAddressSet free_addresses() const;
  /// The chip addresses where a line holds, those of `free` (the map's
  /// free_addresses()) left out.
  ChipAddressSet held(const MapArea& line, const ChipAddressSet& free) const;
  /// The chip addresses where a line holds.
  ChipAddressSet area(const MapArea& line) const;
};

#endif
