// progress_line_test.cc - the progress line's text, and a line that a short run never shows.
#include "derive/progress_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(ProgressText, TellsTheCoversDoneOfTheDataBits) {
  const struct {
    unsigned done;
    unsigned bits;
    const char* text;
  } cases[] = {
      {0, 8, "fusemill-derive: minimizing 8 data bits in both phases: 0 of 16 covers done"},
      {11, 8, "fusemill-derive: minimizing 8 data bits in both phases: 11 of 16 covers done"},
      {1, 1, "fusemill-derive: minimizing 1 data bit in both phases: 1 of 2 covers done"},  // one bit
      {3, 4, "fusemill-derive: minimizing 4 data bits in both phases: 3 of 8 covers done"},  // a 4-bit chip
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(progress_text(row.done, row.bits), row.text);
  }
}

TEST(ProgressLine, ARunShorterThanTheDelayWritesNothing) {
  // Made and ended at once: far below the delay, so nothing shows, and an
  // end with nothing shown writes no blanks either.
  std::ostringstream out;
  ProgressLine line(&out);
  line.show(progress_text(0, 8));
  line.end();
  EXPECT_EQ(out.str(), "");
}

}  // namespace
