// sliced_eval.cc - the sliced walk of a text and the transpose into bytes.
#include "driver/sliced_eval.h"

#include <cstring>

#include "driver/row_ops.h"

namespace {

// Bits 0 to 5 of the 64 addresses of a word, the word starting at a
// multiple of 64.
const std::uint64_t LOW_BIT_PATTERN[6] = {
    0xAAAAAAAAAAAAAAAAu, 0xCCCCCCCCCCCCCCCCu, 0xF0F0F0F0F0F0F0F0u,
    0xFF00FF00FF00FF00u, 0xFFFF0000FFFF0000u, 0xFFFFFFFF00000000u,
};

// An 8 x 8 bit matrix, row r in byte r, mirrored on its diagonal: bit
// 8 r + c moves to bit 8 c + r.
std::uint64_t transpose8(std::uint64_t x) {
  x = (x & 0xAA55AA55AA55AA55u) | ((x & 0x00AA00AA00AA00AAu) << 7) |
      ((x >> 7) & 0x00AA00AA00AA00AAu);
  x = (x & 0xCCCC3333CCCC3333u) | ((x & 0x0000CCCC0000CCCCu) << 14) |
      ((x >> 14) & 0x0000CCCC0000CCCCu);
  x = (x & 0xF0F0F0F00F0F0F0Fu) | ((x & 0x00000000F0F0F0F0u) << 28) |
      ((x >> 28) & 0x00000000F0F0F0F0u);
  return x;
}

}  // namespace

SlicedEval::SlicedEval() : count_(0), words_(0) {
  std::memset(constant_[0], 0, sizeof constant_[0]);
  std::memset(constant_[1], 0xFF, sizeof constant_[1]);
  start_block(0, 64);
}

void SlicedEval::start_block(std::uint32_t first, std::uint32_t count) {
  count_ = count;
  // Whole steps of four words; below 256 addresses the words past the
  // block's end are computed and never read.
  words_ = ((count + 255) / 256) * 4;
  const std::uint32_t first_word = first / 64;
  for (unsigned bit = 0; bit < 16; ++bit) {
    operand_row_[bit] = pattern_[bit];
    operand_negated_[bit] = false;
    if (bit < 6) {
      for (unsigned w = 0; w < words_; ++w) pattern_[bit][w] = LOW_BIT_PATTERN[bit];
      continue;
    }
    bool varies = false;
    for (unsigned w = 0; w < words_; ++w) {
      const bool set = (((first_word + w) >> (bit - 6)) & 1) != 0;
      pattern_[bit][w] = set ? ~std::uint64_t{0} : 0;
      varies = varies || pattern_[bit][w] != pattern_[bit][0];
    }
    if (varies) continue;
    operand_row_[bit] = zero();
    operand_negated_[bit] = pattern_[bit][0] != 0;
  }
  operand_row_[SlicedStep::NO_ADDRESS_BIT] = zero();
  operand_negated_[SlicedStep::NO_ADDRESS_BIT] = false;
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
  // Entry k's value is the zero row, a pattern or the row own[k], negated
  // where its flag says so; a result taken over from the entry above swaps
  // the two own rows, so no row ever serves two entries. A constant is the
  // zero row, plain (0) or negated (1).
  Row stack[EvalStack::CAPACITY];
  bool negated[EvalStack::CAPACITY];
  std::uint64_t* own[EvalStack::CAPACITY];
  for (unsigned k = 0; k < EvalStack::CAPACITY; ++k) own[k] = own_[k];
  unsigned depth = 0;
  // The entry below `top` takes the value of entry `top`, just popped.
  auto take_over = [&](unsigned top) {
    if (stack[top] == own[top]) {
      std::uint64_t* row = own[top - 1];
      own[top - 1] = own[top];
      own[top] = row;
    }
    stack[top - 1] = stack[top];
    negated[top - 1] = negated[top];
  };
  const SlicedStep* const end = program.steps() + program.size();
  for (const SlicedStep* step = program.steps(); step < end; ++step) {
    switch (step->op) {
      case SlicedStep::PUSH:
        stack[depth] = operand_row_[step->bit];
        negated[depth] = operand_negated_[step->bit];
        ++depth;
        break;
      case SlicedStep::NOT:
        negated[depth - 1] = !negated[depth - 1];
        break;
      case SlicedStep::STORE: {
        --depth;
        if (step->bit == SlicedStep::NO_DATA_BIT) break;
        std::uint64_t* plane = planes[step->bit];
        if (stack[depth] != zero_row) {
          (negated[depth] ? ops.or_not_into : ops.or_into)(plane, stack[depth], words);
        } else if (negated[depth]) {
          ops.or_into(plane, ones(), words);
        }
        break;
      }
      case SlicedStep::AND:
      case SlicedStep::OR: {
        // a | b is ~(~a & ~b): an OR is an AND of the negated operands,
        // negated.
        const bool is_or = step->op == SlicedStep::OR;
        --depth;
        const unsigned below = depth - 1;
        const bool a_negated = negated[below] != is_or;
        const bool b_negated = negated[depth] != is_or;
        const Row a = stack[below];
        const Row b = stack[depth];
        if (a == zero_row || b == zero_row) {
          // A constant 0 (in the AND's terms) gives 0; a constant 1 gives
          // the other operand.
          if (a == zero_row ? !a_negated : (b == zero_row && !b_negated)) {
            stack[below] = zero_row;
            negated[below] = is_or;
          } else if (a == zero_row) {
            take_over(depth);
          }
          break;
        }
        std::uint64_t* to = own[below];
        if (!a_negated && !b_negated) {
          ops.and_rows(to, a, b, words);
        } else if (!a_negated) {
          ops.and_not_rows(to, a, b, words);
        } else if (!b_negated) {
          ops.and_not_rows(to, b, a, words);
        } else {
          ops.or_rows(to, a, b, words);  // ~a & ~b is ~(a | b)
        }
        stack[below] = to;
        negated[below] = (a_negated && b_negated) != is_or;
        break;
      }
    }
  }
}

void SlicedEval::unpack(const DataPlanes& planes, std::uint8_t* bytes) const {
  const unsigned used = (count_ + 63) / 64;
  for (unsigned w = 0; w < used; ++w) {
    for (unsigned group = 0; group < 8; ++group) {
      // Byte d of x: data bit d of the group's eight addresses.
      std::uint64_t x = 0;
      for (unsigned d = 0; d < 8; ++d) x |= ((planes[d][w] >> (8 * group)) & 0xFFu) << (8 * d);
      x = transpose8(x);  // now byte k is the data byte of address k of the group
      const std::uint32_t base = w * 64 + group * 8;
      if (base + 8 <= count_) {
        for (unsigned k = 0; k < 8; ++k) bytes[base + k] = static_cast<std::uint8_t>(x >> (8 * k));
        continue;
      }
      for (unsigned k = 0; base + k < count_; ++k) {
        bytes[base + k] = static_cast<std::uint8_t>(x >> (8 * k));
      }
    }
  }
}
