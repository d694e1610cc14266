// design_string.h - one RPN string of a design, with where it was written.
#ifndef FUSEMILL_CHECK_DESIGN_STRING_H
#define FUSEMILL_CHECK_DESIGN_STRING_H

#include <cstddef>
#include <cstdint>

#include "check/origin.h"
#include "reading/sliced_eval.h"
#include "support/string.h"

/// A string as fusemill evaluates it (one element of `plain_strings`), the
/// origin of its argument and what the check learnt of it.
struct DesignString {
  String text;
  ArgOrigin origin;
  std::size_t offset = 0;      ///< where the string starts in its argument
  bool quiet = false;          ///< its trap is told once at the argument: no token findings
  std::uint8_t sets = 0;       ///< the data bits it has a D0 to D7 token for
  std::size_t set_at[8] = {};  ///< the offset in the string of its first D token of each bit
  StackFault fault = STACK_SOUND;
  std::uint8_t ever_one = 0;  ///< the bits it makes 1 at some address of the image
};

#endif
