// derived_design.h - the strings of every data bit, the response file, its round trip.
#ifndef FUSEMILL_DERIVE_DERIVED_DESIGN_H
#define FUSEMILL_DERIVE_DERIVED_DESIGN_H

#include <cstddef>
#include <string>

#include "derive/bit_strings.h"
#include "derive/progress_line.h"
#include "derive/target_image.h"

/// The strings that rebuild an image, bit by bit.
struct DerivedDesign {
  unsigned width = 8;   ///< data bits written: D0 up to D(width - 1)
  BitStrings bits[8];   ///< each bit's strings in the phase chosen
  String sizing;        ///< a string of its own that only sizes the image; null for none
  std::size_t cubes = 0;
  std::size_t literals = 0;
  std::size_t length = 0;  ///< characters of every string
  unsigned dense_bit = 8;  ///< a bit whose cover looks like data, not logic; 8 for none
  unsigned unkept_phase = 8;  ///< a bit marked 0 whose 0s don't fit one line; 8 for none
  /// The first bit of a dump one of whose covers (of its 1s or its 0s)
  /// holds one term of one or two addresses and its other terms of eight or
  /// more: a flipped bit, likely. 8 for none.
  unsigned lone_bit = 8;
  std::uint32_t lone_first = 0;  ///< the first address of that term no other term covers
  std::uint32_t lone_count = 0;  ///< how many it has that no other covers: 1 or 2
  std::uint32_t lone_last = 0;   ///< the second of them, where it has two
};

/// Minimizes each data bit below `width` in both phases (on up to `workers`
/// threads) and keeps the phase whose strings are shorter and fit the line
/// rule, the plain one on a tie; a bit the image's `phase_zero` marks takes
/// its 0s wherever they fit one line. `factor` false writes every term in full.
/// The strings are then sized by the image's top address line: where none
/// uses it, one string is ANDed with "A<top>A<top>!|", or, with no room on
/// any line, or no string at all, "A<top>A<top>!&D0" is added. A `progress`
/// line tells how many covers are done while they are minimized, and is
/// ended before this returns.
void derive_design(const TargetImage& image, unsigned width, bool factor, unsigned workers,
                   DerivedDesign& design, ProgressLine* progress = nullptr);

/// The response file: the header comment (from `input`, what it was, size
/// and width, the totals), the `#chip` and `#name` directives the image
/// has, then per bit its equation as a comment and its strings. Every line
/// holds at most LINE_CAPACITY characters and ends in a line feed.
std::string write_response_file(const TargetImage& image, const DerivedDesign& design,
                                const char* input);

/// Reads the text as fusemill reads a response file and evaluates its
/// strings with fusemill's evaluator: true when the image has the size of
/// `image` and every cared bit as there. Otherwise `why` says where not.
bool rebuilds(const std::string& text, const TargetImage& image, std::string& why);

#endif
