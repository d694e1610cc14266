// computed_image.h - the image fusemill will write, computed for the check.
#ifndef FUSEMILL_CHECK_COMPUTED_IMAGE_H
#define FUSEMILL_CHECK_COMPUTED_IMAGE_H

#include <cstdint>

#include "check/design_string.h"
#include "support/list.h"

/// The data byte of every address of the image, computed by the sliced
/// evaluator exactly as fusemill's run computes it, with the number of
/// addresses at which each data bit is 1. Which strings set each bit is in
/// the strings' `sets`; the bits each string makes 1 somewhere, in their
/// `ever_one`. Owns its bytes; not copyable.
class ComputedImage {
 public:
  ComputedImage() {}
  ~ComputedImage();
  ComputedImage(const ComputedImage&) = delete;
  ComputedImage& operator=(const ComputedImage&) = delete;

  /// Evaluates every string at every address below `size` (2 to 65536) and
  /// fills in each string's `ever_one`. Every string must be free of stack
  /// faults; the sliced evaluator only gives the evaluator's result for
  /// those. An earlier image is released first.
  void compute(List<DesignString>& strings, std::uint32_t size);

  /// 0 until computed.
  std::uint32_t size() const { return size_; }
  /// The data byte at each address, size() of them; null until computed.
  const std::uint8_t* bytes() const { return bytes_; }
  /// The number of addresses at which data bit `bit` (0 to 7) is 1.
  std::uint32_t ones(unsigned bit) const { return ones_[bit]; }

 private:
  std::uint8_t* bytes_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t ones_[8] = {};
};

#endif
