// memory_map.cc - the map evaluated at every chip address.
#include "memmap/memory_map.h"

namespace {

// The union of the cubes: overlapping cubes count once, and an empty list gives the empty set.
ChipAddressSet cubes_set(const List<ChipCube>& cubes, unsigned inputs) {
  ChipAddressSet set(inputs);
  for (ListNode<ChipCube>* node = cubes.head(); node; node = node->next) set.add(node->element);
  return set;
}

}  // namespace

ChipAddressSet MemoryMap::free_addresses() const {
  ChipAddressSet set(inputs);
  for (ListNode<MapArea>* node = frees.head(); node; node = node->next)
    set.add_all(cubes_set(node->element.cubes, inputs));
  return set;
}

ChipAddressSet MemoryMap::area(const MapArea& line) const { return cubes_set(line.cubes, inputs); }

ChipAddressSet MemoryMap::held(const MapArea& line, const ChipAddressSet& free) const {
  ChipAddressSet set = cubes_set(line.cubes, inputs);
  set.remove_all(free);
  return set;
}

MapTarget MemoryMap::target() const {
  MapTarget target(inputs);
  target.selects = selects;
  target.active_low = active_low;
  // Free addresses stay in the active sets too. MapTarget::level() asks `free` first, so an
  // address in both reads FREE.
  target.free = free_addresses();
  for (ListNode<MapArea>* node = lines.head(); node; node = node->next) {
    const ChipAddressSet set = cubes_set(node->element.cubes, inputs);
    for (unsigned bit = 0; bit < 8; ++bit) {
      // One line can feed several selects: `selects` 0x05 adds its set to active[0] and active[2].
      // Lines naming the same select add up.
      if ((node->element.selects >> bit) & 1u) target.active[bit].add_all(set);
    }
  }
  return target;
}
