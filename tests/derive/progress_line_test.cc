// progress_line_test.cc - the progress line by a test's clock: silent within the delay, each text over the last after it.
#include "derive/progress_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "derive/derived_design.h"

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

// A clock a second further on at every look: each look is past the delay
// and the interval.
std::uint64_t racing_now = 0;
std::uint64_t racing_clock() { return racing_now += 1000; }

// A clock the test sets.
std::uint64_t test_now = 0;
std::uint64_t test_clock() { return test_now; }

TEST(ProgressLine, ARunShorterThanTheDelayWritesNothing) {
  // Ended before the delay: nothing shows, and an end with nothing shown
  // writes no blanks either.
  test_now = 5000;
  std::ostringstream out;
  ProgressLine line(&out, test_clock);
  line.show(progress_text(0, 8));
  test_now += ProgressLine::PROGRESS_DELAY_MS;  // the delay itself is not over it
  line.show(progress_text(1, 8));
  line.end();
  EXPECT_EQ(out.str(), "");
}

TEST(ProgressLine, PastTheDelayEachTextIsWrittenOverTheLast) {
  const std::string eight = progress_text(9, 8), longer = progress_text(10, 16);
  const struct {
    std::uint64_t after_ms;  // since the line was made
    const char* what;        // a text to show, or null for the end
    std::string written;
  } steps[] = {
      {400, "early", ""},  // within the delay
      {1001, eight.c_str(), "\r" + eight},  // the first past it
      {1100, eight.c_str(), ""},  // the same text again
      {1200, "x", "\r" + std::string("x") + std::string(eight.size() - 1, ' ')},  // blanks over the rest
      {1300, longer.c_str(), "\r" + longer},  // longer than any before: no blanks
      {1400, nullptr, "\r" + std::string(longer.size(), ' ') + "\r"},  // the widest it took, blanked
      {1500, nullptr, ""},  // ended twice: nothing more
  };
  test_now = 70000;
  std::ostringstream out;
  ProgressLine line(&out, test_clock);
  EXPECT_EQ(line.clock(), &test_clock);
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << step.after_ms << " ms");
    test_now = 70000 + step.after_ms;
    const std::size_t before = out.str().size();
    if (step.what) {
      line.show(step.what);
    } else {
      line.end();
    }
    EXPECT_EQ(out.str().substr(before), step.written);
  }
}

TEST(ProgressLine, ADerivedDesignCountsItsCoversOnTheLine) {
  std::unique_ptr<TargetImage> image(new TargetImage);
  image->size = 1024;
  std::mt19937 random(11);
  for (std::uint32_t a = 0; a < image->size; ++a) {
    image->bytes[a] = static_cast<std::uint8_t>(random());
    image->care[a] = 0xFF;
  }
  std::ostringstream out;
  ProgressLine line(&out, racing_clock);
  DerivedDesign design;
  derive_design(*image, 8, true, 4, design, &line);
  // Texts each after a return, the counts never going back, then blanks
  // over the line and a return.
  const std::string text = out.str();
  const std::size_t blanks = text.rfind('\r', text.size() - 2);
  ASSERT_NE(blanks, std::string::npos) << text;
  const std::size_t width = text.size() - blanks - 2;
  EXPECT_EQ(text.substr(blanks), "\r" + std::string(width, ' ') + "\r");
  unsigned last = 0, shown = 0;
  for (std::size_t at = 0; at < blanks; ++shown) {
    ASSERT_EQ(text[at], '\r');
    const std::size_t next = text.find('\r', at + 1);
    std::string shown_text = text.substr(at + 1, next - at - 1);
    while (!shown_text.empty() && shown_text.back() == ' ') shown_text.pop_back();
    unsigned done = 17;
    for (unsigned k = last; k <= 16; ++k) {
      if (shown_text == progress_text(k, 8)) done = k;
    }
    ASSERT_LE(done, 16u) << "not a count from " << last << " on: " << shown_text;
    last = done;
    at = next;
  }
  EXPECT_GT(shown, 0u);
}

}  // namespace
