// sliced_eval.cc - the sliced walk of a text and the transpose into bytes.
#include "driver/sliced_eval.h"

#include <cstring>

namespace {

// Bits 0 to 5 of the 64 addresses of a word, the word starting at a
// multiple of 64.
const std::uint64_t LOW_BIT_PATTERN[6] = {
    0xAAAAAAAAAAAAAAAAu, 0xCCCCCCCCCCCCCCCCu, 0xF0F0F0F0F0F0F0F0u,
    0xFF00FF00FF00FF00u, 0xFFFF0000FFFF0000u, 0xFFFFFFFF00000000u,
};

// The loops below run over whole rows, four words a step: each step loads
// all its words before it stores any, so `to` may be one of the sources and
// the compiler still turns the step into vector instructions. Rows are
// used in multiples of four words.
void and_rows(std::uint64_t* to, const std::uint64_t* a, const std::uint64_t* b,
              unsigned words) {
  for (unsigned w = 0; w < words; w += 4) {
    const std::uint64_t x0 = a[w] & b[w], x1 = a[w + 1] & b[w + 1];
    const std::uint64_t x2 = a[w + 2] & b[w + 2], x3 = a[w + 3] & b[w + 3];
    to[w] = x0, to[w + 1] = x1, to[w + 2] = x2, to[w + 3] = x3;
  }
}

void or_rows(std::uint64_t* to, const std::uint64_t* a, const std::uint64_t* b,
             unsigned words) {
  for (unsigned w = 0; w < words; w += 4) {
    const std::uint64_t x0 = a[w] | b[w], x1 = a[w + 1] | b[w + 1];
    const std::uint64_t x2 = a[w + 2] | b[w + 2], x3 = a[w + 3] | b[w + 3];
    to[w] = x0, to[w + 1] = x1, to[w + 2] = x2, to[w + 3] = x3;
  }
}

void not_row(std::uint64_t* to, const std::uint64_t* a, unsigned words) {
  for (unsigned w = 0; w < words; w += 4) {
    const std::uint64_t x0 = ~a[w], x1 = ~a[w + 1], x2 = ~a[w + 2], x3 = ~a[w + 3];
    to[w] = x0, to[w + 1] = x1, to[w + 2] = x2, to[w + 3] = x3;
  }
}

void or_into(std::uint64_t* to, const std::uint64_t* a, unsigned words) {
  for (unsigned w = 0; w < words; w += 4) {
    const std::uint64_t x0 = to[w] | a[w], x1 = to[w + 1] | a[w + 1];
    const std::uint64_t x2 = to[w + 2] | a[w + 2], x3 = to[w + 3] | a[w + 3];
    to[w] = x0, to[w + 1] = x1, to[w + 2] = x2, to[w + 3] = x3;
  }
}

// The entry below `top` takes the value of entry `top`, just popped; when
// that value is top's own row, the two entries trade own rows.
void take_over(const std::uint64_t** stack, std::uint64_t** own, unsigned top) {
  if (stack[top] == own[top]) {
    std::uint64_t* row = own[top - 1];
    own[top - 1] = own[top];
    own[top] = row;
  }
  stack[top - 1] = stack[top];
}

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
  for (unsigned ch = 0; ch < 256; ++ch) {
    const unsigned value = EvalStack::digit_value(static_cast<char>(ch));
    data_bit_[ch] = static_cast<std::uint8_t>(value < 8 ? value : 8);
  }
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
  Row bit_row[16];
  for (unsigned bit = 0; bit < 16; ++bit) {
    if (bit < 6) {
      for (unsigned w = 0; w < words_; ++w) pattern_[bit][w] = LOW_BIT_PATTERN[bit];
      bit_row[bit] = pattern_[bit];
      continue;
    }
    bool varies = false;
    for (unsigned w = 0; w < words_; ++w) {
      const bool set = (((first_word + w) >> (bit - 6)) & 1) != 0;
      pattern_[bit][w] = set ? ~std::uint64_t{0} : 0;
      varies = varies || pattern_[bit][w] != pattern_[bit][0];
    }
    bit_row[bit] = varies ? pattern_[bit] : (pattern_[bit][0] != 0 ? ones() : zero());
  }
  // Indices from 16 up select no bit. Index 15 is the sign-widened mask
  // 0xFFFF8000, which below 0x10000 tests bit 15 alone.
  for (unsigned ch = 0; ch < 256; ++ch) {
    const unsigned value = EvalStack::digit_value(static_cast<char>(ch));
    operand_row_[ch] = value < 16 ? bit_row[value] : zero();
  }
}

StackFault SlicedEval::evaluate(const char* text, DataPlanes& planes) {
  if (!text) text = "";
  const char* end = text + std::strlen(text);
  const unsigned capacity = EvalStack::CAPACITY;
  const unsigned words = words_;
  const Row zero_row = zero();
  const Row ones_row = ones();
  // Entry k's value is a constant row, a pattern or the row own[k]; a
  // result taken over from the entry above swaps the two own rows, so no
  // row ever serves two entries.
  Row stack[EvalStack::CAPACITY];
  std::uint64_t* own[EvalStack::CAPACITY];
  for (unsigned k = 0; k < capacity; ++k) own[k] = own_[k];
  unsigned depth = 0;
  // The walk mirrors EvalStack::evaluate: a digit is the character after
  // "A" or "D", the terminating NUL included, and is never a token itself.
  for (const char* p = text; p < end; ++p) {
    switch (*p) {
      case 'A':
        ++p;
        if (depth == capacity) return STACK_OVERFLOW;
        stack[depth++] = operand_row_[static_cast<unsigned char>(*p)];
        break;
      case 'D': {
        ++p;
        if (depth == 0) return STACK_UNDERFLOW;
        const Row value = stack[--depth];
        const unsigned bit = data_bit_[static_cast<unsigned char>(*p)];
        if (bit < 8 && value != zero_row) or_into(planes[bit], value, words);
        break;
      }
      case '&': {
        if (depth < 2) return STACK_UNDERFLOW;
        const Row b = stack[--depth];
        const Row a = stack[depth - 1];
        if (a == zero_row || b == ones_row) break;
        if (b == zero_row || a == ones_row) {
          take_over(stack, own, depth);
          break;
        }
        and_rows(own[depth - 1], a, b, words);
        stack[depth - 1] = own[depth - 1];
        break;
      }
      case '|': {
        if (depth < 2) return STACK_UNDERFLOW;
        const Row b = stack[--depth];
        const Row a = stack[depth - 1];
        if (a == ones_row || b == zero_row) break;
        if (b == ones_row || a == zero_row) {
          take_over(stack, own, depth);
          break;
        }
        or_rows(own[depth - 1], a, b, words);
        stack[depth - 1] = own[depth - 1];
        break;
      }
      case '!': {
        if (depth == 0) return STACK_UNDERFLOW;
        const Row a = stack[depth - 1];
        if (a == zero_row || a == ones_row) {
          stack[depth - 1] = a == zero_row ? ones_row : zero_row;
          break;
        }
        not_row(own[depth - 1], a, words);
        stack[depth - 1] = own[depth - 1];
        break;
      }
      default:
        break;  // no token
    }
  }
  return depth == 0 ? STACK_SOUND : STACK_RESIDUE;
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
