// sliced_eval.h - SlicedEval, RPN texts evaluated at 4096 addresses at once.
#ifndef FUSEMILL_DRIVER_SLICED_EVAL_H
#define FUSEMILL_DRIVER_SLICED_EVAL_H

#include <cstdint>

#include "driver/eval_stack.h"

/// The stack failure that EvalStack::evaluate raises for a text. A text's
/// pushes and pops don't depend on the address, so it is the same at every
/// address.
enum StackFault : std::uint8_t {
  STACK_SOUND = 0,
  STACK_OVERFLOW = 1,
  STACK_UNDERFLOW = 2,
  STACK_RESIDUE = 3,
};

/// The evaluator of a block of consecutive addresses, bit-sliced: every stack
/// entry holds one truth value per address, 64 addresses to a word, so each
/// token costs a few word operations for 64 addresses. It reads the texts
/// exactly as EvalStack does (same tokens, same digit values, same skipped
/// characters) and gives the same data bits, for addresses below 0x10000.
/// It prints nothing and ends nothing: a text that would fail only makes
/// `evaluate` return its fault. The object is large (about 17 KiB) and
/// allocates nothing.
class SlicedEval {
 public:
  static const unsigned BLOCK_WORDS = 64;
  static const std::uint32_t BLOCK_ADDRESSES = BLOCK_WORDS * 64;

  /// Data bit d of the block's address `first + 64 * w + i` is bit i of
  /// word w of plane d.
  typedef std::uint64_t DataPlanes[8][BLOCK_WORDS];

  SlicedEval() : count_(0), words_(0) {}
  SlicedEval(const SlicedEval&) = delete;
  SlicedEval& operator=(const SlicedEval&) = delete;

  /// Makes the block the `count` addresses from `first` (1 to
  /// BLOCK_ADDRESSES of them); `first` is a multiple of 64 and
  /// `first + count` at most 0x10000.
  void start_block(std::uint32_t first, std::uint32_t count);

  /// Runs the text (null is empty) at every address of the block, ORing the
  /// data bits it sets into `planes`. Returns the failure EvalStack would
  /// raise for the text, STACK_SOUND when there is none; after a failure the
  /// planes may hold some of the text's bits.
  StackFault evaluate(const char* text, DataPlanes& planes);

  /// Writes the data byte of each of the block's addresses to bytes[0] to
  /// bytes[count - 1], in address order.
  void unpack(const DataPlanes& planes, std::uint8_t* bytes) const;

 private:
  static const unsigned ZERO_ROW = 16;  // the pattern of an index that selects no bit

  const std::uint64_t* pattern_of(char digit) const;

  // pattern_[n][w]: bit n of every address of word w; row 16 is all zero.
  std::uint64_t pattern_[ZERO_ROW + 1][BLOCK_WORDS];
  std::uint64_t stack_[EvalStack::CAPACITY][BLOCK_WORDS];
  std::uint32_t count_;
  unsigned words_;  // words in use: count_ / 64 rounded up
};

#endif
