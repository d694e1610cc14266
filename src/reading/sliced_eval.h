// sliced_eval.h - SlicedEval, RPN texts evaluated at 8192 addresses at once.
#ifndef FUSEMILL_READING_SLICED_EVAL_H
#define FUSEMILL_READING_SLICED_EVAL_H

#include <cstdint>

#include "reading/eval_stack.h"
#include "reading/sliced_program.h"

/// The evaluator of a block of consecutive addresses, bit-sliced: every stack
/// entry holds one truth value per address, 64 addresses to a word, so each
/// token costs a few word operations for 64 addresses. It reads the texts
/// exactly as EvalStack does (same tokens, same digit values, same skipped
/// characters) and gives the same data bits, for addresses below 0x10000.
/// It prints nothing and ends nothing: a text that would fail only makes
/// `evaluate` return its fault. The object is large (about 37 KiB) and
/// allocates nothing; `evaluate` allocates the steps of its text.
///
/// A value is a pointer to a row of words and a mask that negates it: an
/// address bit's pattern row, the all-zero row, or a stack entry's own row
/// holding a computed value. So "A" copies nothing, a negation costs no
/// pass (the loop that reads the value applies it), and an operator on a
/// value that is the same at every address of the block folds without a
/// pass.
class SlicedEval {
 public:
  static const unsigned BLOCK_WORDS = 128;
  static const std::uint32_t BLOCK_ADDRESSES = BLOCK_WORDS * 64;

  /// Data bit d of the block's address `first + 64 * w + i` is bit i of
  /// word w of plane d.
  typedef std::uint64_t DataPlanes[8][BLOCK_WORDS];

  SlicedEval();
  SlicedEval(const SlicedEval&) = delete;
  SlicedEval& operator=(const SlicedEval&) = delete;

  /// Makes the block the `count` addresses from `first` (1 to
  /// BLOCK_ADDRESSES of them); `first` is a multiple of 64 and
  /// `first + count` at most 0x10000.
  void start_block(std::uint32_t first, std::uint32_t count);

  /// Runs the text (null is empty) at every address of the block, ORing the
  /// data bits it sets into `planes`. Returns the failure EvalStack would
  /// raise for the text, STACK_SOUND when there is none; after a failure the
  /// planes may hold some of the text's bits. The fault is the same in every
  /// block, so a caller that knows its texts are sound may ignore it. Reads
  /// the text anew; a run over many blocks reads it once into a
  /// SlicedProgram and calls `run`.
  StackFault evaluate(const char* text, DataPlanes& planes);

  /// Runs the steps of a program at every address of the block, ORing the
  /// data bits they set into `planes`; a program with a fault runs the steps
  /// before it.
  void run(const SlicedProgram& program, DataPlanes& planes);

  /// Writes the data byte of each of the block's addresses to bytes[0] to
  /// bytes[count - 1], in address order.
  void unpack(const DataPlanes& planes, std::uint8_t* bytes) const;

 private:
  typedef const std::uint64_t* Row;
  // The value `row` ^ `mask`, the mask 0 or all ones.
  struct Value {
    Row row;
    std::uint64_t mask;
  };

  Row zero() const { return constant_[0]; }

  // The values of the operands from ADDRESS_BIT up: a pattern, or the zero
  // row, plain or negated, where the bit is the same all over the block.
  Value operand_[SlicedStep::OPERANDS];
  // pattern_[n][w]: bit n of every address of word w.
  std::uint64_t pattern_[16][BLOCK_WORDS];
  std::uint64_t constant_[1][BLOCK_WORDS];
  // own_[k]: the computed value of stack entry k, when it has one.
  std::uint64_t own_[EvalStack::CAPACITY][BLOCK_WORDS];
  std::uint32_t count_;
  unsigned words_;  // words computed: count_ / 512 rounded up, times 8
};

#endif
