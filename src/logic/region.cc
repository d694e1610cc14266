// region.cc - the open part of a product, and the product around it.
#include "logic/region.h"

#include "logic/cube_words.h"

// Finds what a product must still hold once the other cubes of a cover are taken out, and then the
// smallest product around that remainder. The first function leaves its answer in the caller's
// scratch table and the second reads it back through the same region's words. Both calls therefore
// need the same region, with no write to those words between them.
bool open_part(Cube region, const TruthTable& need, const CubeArray& cover, std::size_t skip,
               const char* alive, TruthTable& scratch) {
  unsigned count = need.word_count();
  std::uint64_t low = low_word(region) & need.word_mask();
  std::uint64_t* words = scratch.words();
  const std::uint64_t* needed = need.words();
  bool any = false;
  for_each_word(region, count, [&](unsigned index) {
    words[index] = needed[index] & low;
    any |= words[index] != 0;
    return true;
  });
  for (std::size_t i = 0; any && i < cover.size(); ++i) {
    if (i == skip || (alive && !alive[i])) continue;
    Cube other = cover[i];
    if (!intersects(region, other)) continue;
    // Two cubes that agree on their shared lines meet in the cube that fixes the lines of both, so
    // values and masks are simply joined.
    Cube both(static_cast<std::uint16_t>(region.value | other.value),
              static_cast<std::uint16_t>(region.mask | other.mask));
    std::uint64_t clear = low_word(both);
    for_each_word(both, count, [&](unsigned index) {
      words[index] &= ~clear;
      return true;
    });
    // Whether anything is left is asked only now and then: it costs a pass.
    if ((i & 7) == 7) {
      any = !for_each_word(region, count, [&](unsigned index) { return words[index] == 0; });
    }
  }
  if (!any) return false;
  return !for_each_word(region, count, [&](unsigned index) { return words[index] == 0; });
}

Cube open_supercube(Cube region, const TruthTable& scratch) {
  unsigned count = scratch.word_count();
  const std::uint64_t* words = scratch.words();
  std::uint64_t low = 0;
  unsigned high_ones = ~0u, high_zeros = ~0u;
  for_each_word(region, count, [&](unsigned index) {
    if (words[index] == 0) return true;
    low |= words[index];
    high_ones &= index;
    high_zeros &= ~index;
    return true;
  });
  unsigned value = 0, mask = 0;
  for (unsigned i = 0; i < 6 && i < scratch.inputs(); ++i) {
    if ((low & ~LINE_PATTERN[i]) == 0) {
      value |= 1u << i;
      mask |= 1u << i;
    } else if ((low & LINE_PATTERN[i]) == 0) {
      mask |= 1u << i;
    }
  }
  for (unsigned i = 6; i < scratch.inputs(); ++i) {
    unsigned bit = 1u << (i - 6);
    if (high_ones & bit) {
      value |= 1u << i;
      mask |= 1u << i;
    } else if (high_zeros & bit) {
      mask |= 1u << i;
    }
  }
  return Cube(static_cast<std::uint16_t>(value), static_cast<std::uint16_t>(mask));
}
