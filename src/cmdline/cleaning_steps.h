// cleaning_steps.h - the steps that clean a working copy of an argument.
#ifndef FUSEMILL_CMDLINE_CLEANING_STEPS_H
#define FUSEMILL_CMDLINE_CLEANING_STEPS_H

#include <cstdint>

/// Cleaning steps, as bits of a step set.
enum : std::uint16_t {
  CUT_COMMENT = 1,      // cut at the first comment character
  TRIM_LEADING = 2,     // drop leading whitespace
  TRIM_TRAILING = 4,    // drop trailing whitespace
  CLOSE_VALUE_GAP = 8,  // drop the whitespace right after an option's letter
};

/// Applies the steps in the set to the text in place, in this order:
/// TRIM_LEADING, CUT_COMMENT, TRIM_TRAILING, CLOSE_VALUE_GAP. Every step only
/// shortens the text; none reads past its terminating NUL, whatever the
/// characters, NUL included. A null text is left alone.
void clean_in_place(char* text, std::uint16_t steps, char comment_char, char option_char);

/// Drops the whitespace that starts two characters after the first option
/// character, so that a value follows its letter directly. Nothing happens
/// when there is no option character, when nothing follows it, or when the
/// option character is NUL (which would find the text's own end).
void close_value_gap(char* text, char option_char);

#endif
