// fusemill_reading.h - arguments read and evaluated exactly as fusemill does.
#ifndef FUSEMILL_DERIVE_FUSEMILL_READING_H
#define FUSEMILL_DERIVE_FUSEMILL_READING_H

#include <cstddef>
#include <cstdint>

#include "cmdline/command_line.h"
#include "driver/eval_stack.h"
#include "support/list.h"
#include "support/string.h"

/// A command line set up as fusemill's: comments cut, blanks trimmed, "#"
/// and "-". Its strings are `plain_strings("s", "ix")`.
class FusemillArguments : public CommandLine {
 public:
  FusemillArguments()
      : CommandLine(CUT_COMMENT | TRIM_LEADING | TRIM_TRAILING | CLOSE_VALUE_GAP, '#', '-') {}
  /// The RPN strings fusemill takes from the arguments, in its order.
  List<String> strings() { return plain_strings("s", "ix"); }
  /// The options fusemill doesn't know.
  List<String> unknown() { return unrecognised_options("ix"); }
};

/// Evaluates every string at every address below `size` (2 to 65536) with
/// fusemill's evaluator, ORing the data bits into bytes[0] to
/// bytes[size - 1], which the caller zeroes. Returns the stack fault of the
/// first string that has one, with its place in the list (from 0) in
/// `failed`; STACK_SOUND when none has.
StackFault evaluate_strings(const List<String>& strings, std::uint32_t size, std::uint8_t* bytes,
                            std::size_t& failed);

#endif
