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

// The loops below run over whole rows; kept apart so the compiler
// vectorises each one.
void copy_row(std::uint64_t* to, const std::uint64_t* from, unsigned words) {
  std::memcpy(to, from, words * sizeof *to);
}

void and_row(std::uint64_t* to, const std::uint64_t* from, unsigned words) {
  for (unsigned w = 0; w < words; ++w) to[w] &= from[w];
}

void or_row(std::uint64_t* to, const std::uint64_t* from, unsigned words) {
  for (unsigned w = 0; w < words; ++w) to[w] |= from[w];
}

void not_row(std::uint64_t* row, unsigned words) {
  for (unsigned w = 0; w < words; ++w) row[w] = ~row[w];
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

void SlicedEval::start_block(std::uint32_t first, std::uint32_t count) {
  count_ = count;
  words_ = (count + 63) / 64;
  const std::uint32_t first_word = first / 64;
  for (unsigned bit = 0; bit < 16; ++bit) {
    for (unsigned w = 0; w < words_; ++w) {
      if (bit < 6) {
        pattern_[bit][w] = LOW_BIT_PATTERN[bit];
      } else {
        const bool set = (((first_word + w) >> (bit - 6)) & 1) != 0;
        pattern_[bit][w] = set ? ~std::uint64_t{0} : 0;
      }
    }
  }
  std::memset(pattern_[ZERO_ROW], 0, sizeof pattern_[ZERO_ROW]);
}

const std::uint64_t* SlicedEval::pattern_of(char digit) const {
  // Indices from 16 up select no bit. Index 15 is the sign-widened mask
  // 0xFFFF8000, which below 0x10000 tests bit 15 alone.
  const unsigned bit = EvalStack::digit_value(digit);
  return pattern_[bit < 16 ? bit : ZERO_ROW];
}

StackFault SlicedEval::evaluate(const char* text, DataPlanes& planes) {
  if (!text) text = "";
  const char* end = text + std::strlen(text);
  const unsigned capacity = EvalStack::CAPACITY;
  const unsigned words = words_;
  unsigned depth = 0;
  // The walk mirrors EvalStack::evaluate: a digit is the character after
  // "A" or "D", the terminating NUL included, and is never a token itself.
  for (const char* p = text; p < end; ++p) {
    switch (*p) {
      case 'A': {
        ++p;
        const std::uint64_t* pattern = pattern_of(*p);
        // "A" + digit right before "&" or "|" combines into the top entry
        // without the round trip through a new entry; the counts allow it
        // only where EvalStack would neither overflow nor underflow.
        if (p < end && (p[1] == '&' || p[1] == '|') && depth >= 1 && depth < capacity) {
          ++p;
          if (*p == '&') {
            and_row(stack_[depth - 1], pattern, words);
          } else {
            or_row(stack_[depth - 1], pattern, words);
          }
          break;
        }
        if (depth == capacity) return STACK_OVERFLOW;
        copy_row(stack_[depth++], pattern, words);
        break;
      }
      case 'D': {
        ++p;
        if (depth == 0) return STACK_UNDERFLOW;
        --depth;
        const unsigned bit = EvalStack::digit_value(*p);
        if (bit < 8) or_row(planes[bit], stack_[depth], words);
        break;
      }
      case '&':
      case '|':
        if (depth < 2) return STACK_UNDERFLOW;
        --depth;
        if (*p == '&') {
          and_row(stack_[depth - 1], stack_[depth], words);
        } else {
          or_row(stack_[depth - 1], stack_[depth], words);
        }
        break;
      case '!':
        if (depth == 0) return STACK_UNDERFLOW;
        not_row(stack_[depth - 1], words);
        break;
      default:
        break;  // no token
    }
  }
  return depth == 0 ? STACK_SOUND : STACK_RESIDUE;
}

void SlicedEval::unpack(const DataPlanes& planes, std::uint8_t* bytes) const {
  for (unsigned w = 0; w < words_; ++w) {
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
