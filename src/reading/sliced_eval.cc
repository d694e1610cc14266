// sliced_eval.cc - the sliced walk of a text and the transpose into bytes.
#include "reading/sliced_eval.h"

#include <cstring>

#include "reading/row_ops.h"

namespace {

// Bits 0 to 5 of the 64 addresses of a word, the word starting at a
// multiple of 64.
const std::uint64_t LOW_BIT_PATTERN[6] = {
    0xAAAAAAAAAAAAAAAAu, 0xCCCCCCCCCCCCCCCCu, 0xF0F0F0F0F0F0F0F0u,
    0xFF00FF00FF00FF00u, 0xFFFF0000FFFF0000u, 0xFFFFFFFF00000000u,
};

}  // namespace

SlicedEval::SlicedEval() : count_(0), words_(0) {
  std::memset(constant_[0], 0, sizeof constant_[0]);
  // Bits 0 to 5 repeat in every word of every block.
  for (unsigned bit = 0; bit < 6; ++bit) {
    for (unsigned w = 0; w < BLOCK_WORDS; ++w) pattern_[bit][w] = LOW_BIT_PATTERN[bit];
  }
  start_block(0, 64);
}

void SlicedEval::start_block(std::uint32_t first, std::uint32_t count) {
  count_ = count;
  // Whole steps of eight words; below 512 addresses the words past the
  // block's end are computed and never read.
  words_ = ((count + 511) / 512) * 8;
  const std::uint32_t first_word = first / 64;
  const std::uint32_t last_word = first_word + (count + 63) / 64 - 1;
  const std::uint64_t ones = ~std::uint64_t{0};
  for (unsigned bit = 0; bit < 16; ++bit) {
    Value& operand = operand_[SlicedStep::ADDRESS_BIT + bit];
    operand = {pattern_[bit], 0};
    if (bit < 6) continue;
    // Bit n of an address is bit n - 6 of its word's number. It varies in
    // the block when the block's first and last words differ above that
    // bit; only the words of the block's own addresses count, so a bit
    // above a small image folds as 0.
    const unsigned shift = bit - 6;
    if ((first_word >> shift) == (last_word >> shift)) {
      operand = {zero(), ((first_word >> shift) & 1) != 0 ? ones : 0};
      continue;
    }
    for (unsigned w = 0; w < words_; ++w) {
      pattern_[bit][w] = (((first_word + w) >> shift) & 1) != 0 ? ones : 0;
    }
  }
  operand_[SlicedStep::NO_ADDRESS_BIT] = {zero(), 0};
}

StackFault SlicedEval::evaluate(const char* text, DataPlanes& planes) {
  const SlicedProgram program(text);
  run(program, planes);
  return program.fault();
}

void SlicedEval::run(const SlicedProgram& program, DataPlanes& planes) {
  const RowOps& ops = row_ops();
  const unsigned words = words_;
  const Row zero_row = zero();
  const std::uint64_t ones = ~std::uint64_t{0};
  // Value k (row[k] ^ mask[k]) for k below 16 is stack entry k: the zero
  // row, a pattern or the row own[k]. An entry that takes over the value of
  // the entry above it swaps the two own rows, so no row ever serves two
  // entries. Rows and masks lie apart: each step reads what the one before
  // wrote, and word-sized reads of word-sized writes don't stall.
  Row row[SlicedStep::OPERANDS];
  std::uint64_t mask[SlicedStep::OPERANDS];
  for (unsigned k = SlicedStep::ADDRESS_BIT; k < SlicedStep::OPERANDS; ++k) {
    row[k] = operand_[k].row;
    mask[k] = operand_[k].mask;
  }
  std::uint64_t* own[EvalStack::CAPACITY];
  for (unsigned k = 0; k < EvalStack::CAPACITY; ++k) own[k] = own_[k];
  const SlicedStep* const end = program.steps() + program.size();
  for (const SlicedStep* step = program.steps(); step < end; ++step) {
    const Row a = row[step->a];
    std::uint64_t mask_a = mask[step->a];
    if (step->negate & SlicedStep::NEGATE_A) mask_a = ~mask_a;
    if (step->op == SlicedStep::STORE) {
      // A constant 1 is the zero row negated: no test needed.
      ops.or_into(planes[step->to], a, mask_a, words);
      continue;
    }
    const Row b = row[step->b];
    std::uint64_t mask_b = mask[step->b];
    if (step->negate & SlicedStep::NEGATE_B) mask_b = ~mask_b;
    // a | b is ~(~a & ~b): an OR is an AND of the negated operands, negated.
    const std::uint64_t mask_to = step->op == SlicedStep::OR ? ones : 0;
    mask_a ^= mask_to;
    mask_b ^= mask_to;
    const unsigned to = step->to;
    if (a != zero_row && b != zero_row) {
      ops.and_rows(own[to], a, b, mask_a, mask_b, mask_to, words);
      row[to] = own[to];
      mask[to] = 0;
      continue;
    }
    // In the AND's terms a constant 0 gives 0, a constant 1 the other
    // operand.
    const bool a_constant = a == zero_row;
    const std::uint64_t constant_mask = a_constant ? mask_a : mask_b;
    const bool takes_b = a_constant ? constant_mask != 0 : constant_mask == 0;
    if (!takes_b) {
      row[to] = a;
      mask[to] = mask_a ^ mask_to;
      continue;
    }
    if (b == own[to + 1]) {
      std::uint64_t* swapped = own[to];
      own[to] = own[to + 1];
      own[to + 1] = swapped;
    }
    row[to] = b;
    mask[to] = mask_b ^ mask_to;
  }
}

void SlicedEval::unpack(const DataPlanes& planes, std::uint8_t* bytes) const {
  const unsigned whole = count_ / 64;
  row_ops().unpack_words(&planes[0][0], BLOCK_WORDS, whole, bytes);
  const unsigned rest = count_ % 64;
  if (rest == 0) return;
  std::uint8_t last[64];
  unpack_words_portable(&planes[0][whole], BLOCK_WORDS, 1, last);
  std::memcpy(bytes + whole * 64, last, rest);
}
