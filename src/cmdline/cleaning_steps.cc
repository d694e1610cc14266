// cleaning_steps.cc - cutting comments, trimming, closing an option's gap.
#include "cmdline/cleaning_steps.h"

#include <cstring>

#include "support/whitespace.h"

namespace {

// Edits a NUL-terminated text within its own buffer: a step either writes an earlier NUL or slides
// the tail down over what it drops, so nothing is allocated.
void cut_comment(char* text, char comment_char) {
  if (char* comment = std::strchr(text, comment_char)) *comment = '\0';
}

void trim_leading(char* text) {
  std::size_t skip = 0;
  while (is_whitespace(text[skip])) ++skip;
  std::memmove(text, text + skip, std::strlen(text + skip) + 1);
}

void trim_trailing(char* text) {
  std::size_t length = std::strlen(text);
  while (length > 0 && is_whitespace(text[length - 1])) --length;
  text[length] = '\0';
}

}  // namespace

void close_value_gap(char* text, char option_char) {
  if (!text || option_char == '\0') return;
  char* option = std::strchr(text, option_char);
  // With "-" alone, option + 2 would lie past the NUL; with "-o" it is the NUL itself.
  if (!option || option[1] == '\0') return;
  char* gap = option + 2;
  std::size_t skip = 0;
  while (is_whitespace(gap[skip])) ++skip;
  std::memmove(gap, gap + skip, std::strlen(gap + skip) + 1);
}

void clean_in_place(char* text, std::uint16_t steps, char comment_char, char option_char) {
  if (!text) return;
  if (steps & TRIM_LEADING) trim_leading(text);
  if (steps & CUT_COMMENT) cut_comment(text, comment_char);
  // Follows the cut so that blanks before a comment go too: "a ;x" becomes "a ", then "a".
  if (steps & TRIM_TRAILING) trim_trailing(text);
  if (steps & CLOSE_VALUE_GAP) close_value_gap(text, option_char);
}
