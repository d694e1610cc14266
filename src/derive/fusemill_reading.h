// fusemill_reading.h - arguments read and evaluated exactly as fusemill does.
#ifndef FUSEMILL_DERIVE_FUSEMILL_READING_H
#define FUSEMILL_DERIVE_FUSEMILL_READING_H

#include <cstddef>
#include <cstdint>

#include "cmdline/command_line.h"
#include "reading/eval_stack.h"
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

#endif
