// cube_words.h - the words of a table that a product touches, for the word loops.
#ifndef FUSEMILL_LOGIC_CUBE_WORDS_H
#define FUSEMILL_LOGIC_CUBE_WORDS_H

#include <cstdint>

#include "logic/cube.h"
#include "logic/truth_table.h"

/// The number of 1 bits, without the library call a compiler makes of its
/// builtin where the processor's own instruction can't be assumed.
inline unsigned ones_in(std::uint64_t word) {
  word -= (word >> 1) & 0x5555555555555555ull;
  word = (word & 0x3333333333333333ull) + ((word >> 2) & 0x3333333333333333ull);
  word = (word + (word >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<unsigned>((word * 0x0101010101010101ull) >> 56);
}

/// Bit a of LINE_PATTERN[i] is bit i of a: where line Ai (i < 6) is 1 within a word.
constexpr std::uint64_t LINE_PATTERN[6] = {
    0xAAAAAAAAAAAAAAAAull, 0xCCCCCCCCCCCCCCCCull, 0xF0F0F0F0F0F0F0F0ull,
    0xFF00FF00FF00FF00ull, 0xFFFF0000FFFF0000ull, 0xFFFFFFFF00000000ull,
};

/// The addresses of the product within any word it touches: its literals on A0..A5.
inline std::uint64_t low_word(Cube cube) {
  std::uint64_t word = ~std::uint64_t(0);
  for (unsigned i = 0; i < 6; ++i) {
    if (!((cube.mask >> i) & 1)) continue;
    word &= ((cube.value >> i) & 1) ? LINE_PATTERN[i] : ~LINE_PATTERN[i];
  }
  return word;
}

/// Calls visit(index) for every word of a table of `word_count` words that
/// holds addresses of the product, in rising order; stops early, returning
/// false, when visit returns false.
template <class Visit>
bool for_each_word(Cube cube, unsigned word_count, Visit visit) {
  unsigned fixed = (cube.value >> 6) & (word_count - 1);
  unsigned free = ~(unsigned(cube.mask) >> 6) & (word_count - 1);
  unsigned subset = 0;
  do {
    if (!visit(fixed | subset)) return false;
    subset = (subset - free) & free;
  } while (subset != 0);
  return true;
}

#endif
