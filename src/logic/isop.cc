// isop.cc - the irredundant sum of products, by recursion on the table's halves.
#include "logic/isop.h"

#include <cstdint>

namespace {

// The recursion works on a function of k lines held in the low 2^k bits of
// one word (k <= 6) or in 2^(k-6) words, whose halves are its cofactors on
// the top line A(k-1).
class Isop {
 public:
  explicit Isop(unsigned inputs) {
    // Level k (k > 6) keeps five half tables of 2^(k-7) words each; the calls
    // under way at any moment are one per level.
    std::size_t offset = 0;
    for (unsigned k = 7; k <= inputs; ++k) {
      level_at_[k] = offset;
      offset += 5 * (std::size_t(1) << (k - 7));
    }
    scratch_.resize(offset);
  }

  CubeArray cubes;

  std::uint64_t in_word(std::uint64_t lower, std::uint64_t upper, unsigned k, Cube prefix) {
    std::uint64_t full = k == 6 ? ~std::uint64_t(0) : (std::uint64_t(1) << (1u << k)) - 1;
    if (lower == 0) return 0;
    if ((upper & full) == full) {
      cubes.push_back(prefix);
      return full;
    }
    unsigned half = 1u << (k - 1);
    std::uint64_t half_full = (std::uint64_t(1) << half) - 1;
    std::uint64_t lower0 = lower & half_full, lower1 = (lower >> half) & half_full;
    std::uint64_t upper0 = upper & half_full, upper1 = (upper >> half) & half_full;
    std::uint64_t line = std::uint64_t(1) << (k - 1);
    std::uint64_t r0 = in_word(lower0 & ~upper1, upper0, k - 1, with(prefix, line, false));
    std::uint64_t r1 = in_word(lower1 & ~upper0, upper1, k - 1, with(prefix, line, true));
    std::uint64_t rest = (lower0 & ~r0) | (lower1 & ~r1);
    std::uint64_t rs = in_word(rest, upper0 & upper1, k - 1, prefix);
    return (r0 | rs) | ((r1 | rs) << half);
  }

  // Writes the table of the cubes it adds to `result` (2^(k-6) words).
  void in_words(const std::uint64_t* lower, const std::uint64_t* upper, unsigned k, Cube prefix,
                std::uint64_t* result) {
    std::size_t n = std::size_t(1) << (k - 6);
    bool empty = true, full = true;
    for (std::size_t i = 0; i < n; ++i) {
      if (lower[i]) empty = false;
      if (~upper[i]) full = false;
    }
    if (empty || full) {
      if (full && !empty) cubes.push_back(prefix);
      for (std::size_t i = 0; i < n; ++i) result[i] = empty ? 0 : ~std::uint64_t(0);
      return;
    }
    std::size_t h = n / 2;
    std::uint64_t line = std::uint64_t(1) << (k - 1);
    const std::uint64_t *lower0 = lower, *lower1 = lower + h, *upper0 = upper, *upper1 = upper + h;
    std::uint64_t* temp = &scratch_[level_at_[k]];
    std::uint64_t* temp_upper = temp + h;
    std::uint64_t* r0 = temp + 2 * h;
    std::uint64_t* r1 = temp + 3 * h;
    std::uint64_t* rs = temp + 4 * h;
    for (std::size_t i = 0; i < h; ++i) temp[i] = lower0[i] & ~upper1[i];
    sub(temp, upper0, k - 1, with(prefix, line, false), r0);
    for (std::size_t i = 0; i < h; ++i) temp[i] = lower1[i] & ~upper0[i];
    sub(temp, upper1, k - 1, with(prefix, line, true), r1);
    for (std::size_t i = 0; i < h; ++i) {
      temp[i] = (lower0[i] & ~r0[i]) | (lower1[i] & ~r1[i]);
      temp_upper[i] = upper0[i] & upper1[i];
    }
    sub(temp, temp_upper, k - 1, prefix, rs);
    for (std::size_t i = 0; i < h; ++i) {
      result[i] = r0[i] | rs[i];
      result[h + i] = r1[i] | rs[i];
    }
  }

 private:
  static Cube with(Cube prefix, std::uint64_t line, bool value) {
    auto bit = static_cast<std::uint16_t>(line);
    return Cube(static_cast<std::uint16_t>(prefix.value | (value ? bit : 0)),
                static_cast<std::uint16_t>(prefix.mask | bit));
  }

  void sub(const std::uint64_t* lower, const std::uint64_t* upper, unsigned k, Cube prefix,
           std::uint64_t* result) {
    if (k == 6) {
      result[0] = in_word(lower[0], upper[0], 6, prefix);
    } else {
      in_words(lower, upper, k, prefix, result);
    }
  }

  std::size_t level_at_[TruthTable::MAX_INPUTS + 1] = {};
  HeapArray<std::uint64_t> scratch_;
};

}  // namespace

CubeArray isop(const TruthTable& lower, const TruthTable& upper) {
  unsigned inputs = lower.inputs();
  Isop run(inputs);
  if (inputs <= 6) {
    run.in_word(lower.words()[0], upper.words()[0], inputs, Cube());
  } else {
    HeapArray<std::uint64_t> result(lower.word_count());
    run.in_words(lower.words(), upper.words(), inputs, Cube(), result.data());
  }
  return run.cubes;
}
