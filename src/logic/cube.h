// cube.h - a product term of address lines, and a cover: a sum of them.
#ifndef FUSEMILL_LOGIC_CUBE_H
#define FUSEMILL_LOGIC_CUBE_H

#include <cstddef>
#include <cstdint>
#include <ostream>

#include "logic/truth_table.h"
#include "support/list.h"

/// A product of literals: mask bit i set means address line Ai is a
/// literal, value bit i its value there (1: Ai, 0: !Ai). Value bits outside
/// the mask are 0. The empty product (mask 0) is 1 everywhere.
struct Cube {
  std::uint16_t value = 0;
  std::uint16_t mask = 0;

  Cube() = default;
  /// Value bits outside the mask are dropped.
  Cube(std::uint16_t value, std::uint16_t mask)
      : value(static_cast<std::uint16_t>(value & mask)), mask(mask) {}

  /// Whether the product is 1 at the address.
  bool contains(std::uint32_t address) const { return ((address ^ value) & mask) == 0; }
  unsigned literal_count() const;
};

inline bool operator==(Cube a, Cube b) { return a.value == b.value && a.mask == b.mask; }
inline bool operator!=(Cube a, Cube b) { return !(a == b); }
/// Whether every address of `inner` is one of `outer`.
inline bool covers(Cube outer, Cube inner) {
  return (outer.mask & ~inner.mask) == 0 && ((outer.value ^ inner.value) & outer.mask) == 0;
}
/// Whether the two have an address in common.
inline bool intersects(Cube a, Cube b) { return ((a.value ^ b.value) & a.mask & b.mask) == 0; }

/// Writes the product with its literals from the highest line down, as
/// "A3&!A1", fusemill's line names (A0 to A9, Aa to Af); "1" for the
/// empty product (for test messages and findings).
std::ostream& operator<<(std::ostream& out, Cube cube);

/// A sum of products.
typedef List<Cube> Cover;

/// The literals of every cube of the cover.
std::size_t literal_count(const Cover& cover);

/// The table of the product over `inputs` lines; the product uses none above them.
TruthTable cube_table(Cube cube, unsigned inputs);
/// Sets every address of the product in the table to 1.
void add_cube(TruthTable& table, Cube cube);
/// The table of the sum.
TruthTable cover_table(const Cover& cover, unsigned inputs);
/// Whether some address of the product is a 1 of the table.
bool cube_meets(Cube cube, const TruthTable& table);

#endif
