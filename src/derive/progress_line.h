// progress_line.h - the line on a terminal that tells how far a long minimizing run is.
#ifndef FUSEMILL_DERIVE_PROGRESS_LINE_H
#define FUSEMILL_DERIVE_PROGRESS_LINE_H

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "platform/clock.h"

/// The line's text, without line end: `done` of the covers of `bits` data
/// bits, each in both phases, are done.
std::string progress_text(unsigned done, unsigned bits);

/// A line that shows once a run has taken over PROGRESS_DELAY_MS, each
/// text written over the last with a carriage return, and cleared at its
/// end so that what follows starts on an empty line.
class ProgressLine {
 public:
  static constexpr unsigned PROGRESS_DELAY_MS = 1000;

  /// The run starts now by `clock`, which times the delay; `out` null
  /// writes nothing ever.
  ProgressLine(std::ostream* out, MillisecondClock clock)
      : out_(out), clock_(clock), start_(clock()) {}

  /// The clock the line goes by, for the run it watches.
  MillisecondClock clock() const { return clock_; }

  /// Writes the text over the line once the run has taken over the delay;
  /// before that, and when the text is what the line shows, writes nothing.
  void show(const std::string& text);
  /// Blanks a line shown and leaves the cursor at its start; nothing when
  /// none is shown.
  void end();

 private:
  std::ostream* out_;
  MillisecondClock clock_;
  std::uint64_t start_;
  std::string shown_;      // the text last written; empty for none
  std::size_t width_ = 0;  // the characters it took on the line, blanks included
};

#endif
