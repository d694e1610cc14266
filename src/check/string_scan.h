// string_scan.h - the walk of one RPN string that finds its traps.
#ifndef FUSEMILL_CHECK_STRING_SCAN_H
#define FUSEMILL_CHECK_STRING_SCAN_H

#include "check/design_directives.h"
#include "check/design_string.h"
#include "check/finding.h"

/// What the walk of a string needs to know of the whole design.
struct ScanContext {
  int image_top_bit = -1;   ///< the address bit that sizes the image, -1 for none
  int tested_top_bit = -1;  ///< the highest lowercase-digit address bit any "A" tests
  const DesignDirectives* directives = nullptr;  ///< the signals' names, where there are any
};

/// The highest address bit that an "A" token of the text tests with a digit
/// "0" to "9" or "a" to "f" (the digits that size the image), -1 for none.
int tested_needle_top(const char* text);

/// The length of a comment in another language's style that starts at byte
/// `p` of the text ("//", "/*", "--", ";", or "rem" as a word and a blank,
/// in any case), 0 for none. fusemill reads such a comment as part of its
/// argument.
std::size_t foreign_comment(const char* text, std::size_t length, std::size_t p);

/// Walks the text exactly as the evaluator does and adds a finding for every
/// trap, at its offset: digits that select no bit or read otherwise than
/// meant, skipped characters, stack underflow and overflow at their token,
/// residue at the first value left, needles that size the image but aren't
/// tested, and a string with no D0 to D7 token. Fills in `sets`, `set_at`
/// and `fault`.
void scan_string(DesignString& string, const ScanContext& context, Findings& findings);

#endif
