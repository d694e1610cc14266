// bit_strings.h - a data bit's cover written as fusemill's RPN strings.
#ifndef FUSEMILL_DERIVE_BIT_STRINGS_H
#define FUSEMILL_DERIVE_BIT_STRINGS_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "logic/cube.h"
#include "support/bounded_line.h"
#include "support/list.h"
#include "support/string.h"

/// What sets one data bit: its strings, each a line of at most LINE_CAPACITY
/// characters ending in "D<bit>", and the equation they write.
struct BitStrings {
  List<String> strings;  ///< none for a bit that is 0 everywhere
  std::string equation;  ///< infix: "!(Af & Ae)", "1", "0"
  std::size_t length = 0;    ///< characters of all its strings
  std::size_t cubes = 0;     ///< the cover's terms
  std::size_t literals = 0;  ///< the cover's literals
  bool inverted = false;     ///< a cover of the 0s, under "!"
  bool fits = true;          ///< false for an inverted cover too long for one line
};

/// Writes data bit `bit` into `out` (empty on entry) as the OR of the
/// cover's terms, or, `inverted`, as its negation, over the image whose top
/// address line is `top_line` (a true term is "A<top>A<top>!|"), its terms
/// from the top address line down, negated literals before plain ones. A
/// plain cover too long for one line is split into several strings of the
/// bit, which fusemill ORs; an inverted one can't be, and a cover that
/// doesn't fit gives `fits` false. With `factor`, a common part of several
/// terms is written once in front of their sum where that is shorter (the
/// stack stays within its 16 entries). The same cover in any order gives
/// the same strings.
void write_bit(const Cover& cover, bool inverted, unsigned bit, unsigned top_line, bool factor,
               BitStrings& out);

/// Copies every field of `from` into `to`, whose strings are empty.
void copy_bit(const BitStrings& from, BitStrings& to);

#endif
