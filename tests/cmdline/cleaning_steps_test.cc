// cleaning_steps_test.cc - each cleaning step, and that none strays past a text's end.
#include "cmdline/cleaning_steps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Bytes after the terminator that a step reading on past the end would
// take for more text: a letter, then whitespace that a gap closing removes.
const std::string GUARD = "g  uard";

// The text cleaned in a buffer that holds the guard after its terminator.
// The guard must come through unchanged.
std::string cleaned(const std::string& text, std::uint16_t steps, char comment_char,
                    char option_char) {
  std::string buffer = text + '\0' + GUARD;
  clean_in_place(&buffer[0], steps, comment_char, option_char);
  EXPECT_EQ(buffer.substr(text.size() + 1), GUARD) << "a step went past the end";
  return std::string(buffer.c_str());
}

TEST(CleaningSteps, EachStepAlone) {
  struct Case {
    const char* text;
    std::uint16_t steps;
    const char* result;
    const char* why;
  } cases[] = {
      {" \t\n\v\f\rA0 ", TRIM_LEADING, "A0 ", "the six whitespace bytes"},
      {"\xa0" "A0", TRIM_LEADING, "\xa0" "A0", "a byte from 0x80 up is no whitespace"},
      {"A0 # note # more", CUT_COMMENT, "A0 ", "cut at the first comment character"},
      {"A0 \t\r\n", TRIM_TRAILING, "A0", "trailing whitespace"},
      {" \t ", TRIM_TRAILING, "", "whitespace only"},
      {"-i \t out.hex", CLOSE_VALUE_GAP, "-iout.hex", "the gap after the letter"},
      {"x -i  v -j  w", CLOSE_VALUE_GAP, "x -iv -j  w", "the first option character only"},
      {"- i", CLOSE_VALUE_GAP, "- i", "the gap starts two characters after it"},
      {"-i", CLOSE_VALUE_GAP, "-i", "nothing after the letter"},
      {"-", CLOSE_VALUE_GAP, "-", "nothing after the option character"},
      {"abc  d", CLOSE_VALUE_GAP, "abc  d", "no option character"},
      {"  -i  out # c  ", CUT_COMMENT | TRIM_LEADING | TRIM_TRAILING | CLOSE_VALUE_GAP,
       "-iout", "all four, in their order"},
      {"  -i  out # c  ", 0, "  -i  out # c  ", "no step"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(cleaned(c.text, c.steps, '#', '-'), c.result);
  }
}

// A NUL option or comment character would find the text's own terminator.
TEST(CleaningSteps, ANulCharacterFindsNothing) {
  const std::uint16_t all = CUT_COMMENT | TRIM_LEADING | TRIM_TRAILING | CLOSE_VALUE_GAP;
  EXPECT_EQ(cleaned("-i  x # c", CLOSE_VALUE_GAP, '#', '\0'), "-i  x # c");
  EXPECT_EQ(cleaned("", CLOSE_VALUE_GAP, '#', '\0'), "");
  EXPECT_EQ(cleaned("x", CLOSE_VALUE_GAP, '#', '\0'), "x");
  EXPECT_EQ(cleaned(" -i  x # c ", all, '\0', '\0'), "-i  x # c");
  EXPECT_EQ(cleaned("-i  x", all, '\0', '-'), "-ix");
}

}  // namespace
