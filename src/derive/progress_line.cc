// progress_line.cc - the progress line's text, written over itself and cleared.
#include "derive/progress_line.h"

std::string progress_text(unsigned done, unsigned bits) {
  return "fusemill-derive: minimizing " + std::to_string(bits) +
         (bits == 1 ? " data bit" : " data bits") + " in both phases: " + std::to_string(done) +
         " of " + std::to_string(2 * bits) + " covers done";
}

void ProgressLine::show(const std::string& text) {
  if (!out_ || text == shown_) return;
  if (clock_() - start_ <= PROGRESS_DELAY_MS) return;
  // Blanks over what a longer text before left.
  const std::size_t rest = width_ > text.size() ? width_ - text.size() : 0;
  *out_ << '\r' << text << std::string(rest, ' ') << std::flush;
  shown_ = text;
  width_ = text.size() + rest;
}

void ProgressLine::end() {
  if (!out_ || shown_.empty()) return;
  *out_ << '\r' << std::string(width_, ' ') << '\r' << std::flush;
  shown_.clear();
  width_ = 0;
}
