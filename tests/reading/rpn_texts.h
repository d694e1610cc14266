// rpn_texts.h - random RPN texts for the evaluator's tests, and the failure
// each must give, found by a walk of the tests' own.
#ifndef FUSEMILL_TESTS_READING_RPN_TEXTS_H
#define FUSEMILL_TESTS_READING_RPN_TEXTS_H

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "reading/eval_stack.h"
#include "support/hex_digits.h"

namespace rpn_texts {

// Digits an "A" or "D" may take: the plain ones, uppercase, the first ones
// that select no bit, the blank, token characters and bytes from 0x80 up.
const char ODD_DIGITS[] = {'A', 'B', 'C', 'D', 'E', 'F', 'g', 'G', 'z', 'Z', ' ', '&', '|',
                           '!', '#', '~', '@', ':', 'w', 'W', '\x7f', '\x80', '\xc5', '\xff'};
// Characters that are no tokens and are skipped.
const char JUNK[] = {' ', 'x', 'a', 'd', '0', '7', '#', '\t', '\xa0', 'S'};

class TextMaker {
 public:
  explicit TextMaker(std::uint32_t seed) : random_(seed) {}

  unsigned below(unsigned n) { return static_cast<unsigned>(random_() % n); }

  char address_digit(unsigned bits) {
    if (below(6) == 0) return ODD_DIGITS[below(sizeof ODD_DIGITS)];
    return LOWER_HEX_DIGITS[below(bits)];
  }

  char data_digit() {
    const unsigned pick = below(10);
    if (pick < 8) return static_cast<char>('0' + pick);
    return pick == 8 ? '8' : ODD_DIGITS[below(sizeof ODD_DIGITS)];
  }

  void junk(std::string& text) {
    while (below(5) == 0) text += JUNK[below(sizeof JUNK)];
  }

  // A text whose stack never overflows or underflows and ends empty, over
  // the address bits 0 to bits - 1 (with odd digits mixed in).
  std::string sound(unsigned bits) {
    std::string text;
    unsigned depth = 0;
    const unsigned tokens = 1 + below(60);
    for (unsigned t = 0; t < tokens || depth > 0; ++t) {
      junk(text);
      const unsigned pick = below(20);
      if (depth == 0 || (pick < 8 && depth < EvalStack::CAPACITY && t < tokens)) {
        text += 'A';
        text += address_digit(bits);
        ++depth;
      } else if (depth >= 2 && pick < 15) {
        text += below(2) ? '&' : '|';
        --depth;
      } else if (pick < 17) {
        text += '!';
      } else {
        text += 'D';
        text += data_digit();
        --depth;
      }
    }
    junk(text);
    // "D" as the last character takes the NUL as its digit and pops.
    if (below(8) == 0) text.insert(0, "A0") += 'D';
    return text;
  }

  // Any text: tokens without regard to the stack, maybe after a run of
  // pushes that nearly fills it, and maybe with a trailing "A".
  std::string any(unsigned bits) {
    std::string text;
    if (below(6) == 0) {
      for (unsigned k = 0; k < 15; ++k) text += std::string("A") + address_digit(bits);
    }
    const unsigned tokens = below(30);
    for (unsigned t = 0; t < tokens; ++t) {
      junk(text);
      switch (below(6)) {
        case 0:
        case 1:
          text += 'A';
          text += address_digit(bits);
          break;
        case 2:
          text += 'D';
          text += data_digit();
          break;
        default:
          text += "&|!"[below(3)];
      }
    }
    if (below(6) == 0) text += 'A';
    return text;
  }

  std::vector<std::string> sound_list(unsigned bits) {
    std::vector<std::string> texts;
    const unsigned count = 1 + below(10);
    for (unsigned k = 0; k < count; ++k) texts.push_back(sound(bits));
    // The highest needle fixes the image size.
    texts[below(count)] += std::string(" A") + LOWER_HEX_DIGITS[bits - 1] + "!D9";
    return texts;
  }

 private:
  std::mt19937 random_;
};

// The failure EvalStack raises for a text, found by a walk of this test's
// own: only the entry count matters.
inline std::string expected_failure(const std::string& text) {
  unsigned depth = 0;
  for (std::size_t p = 0; p < text.size(); ++p) {
    const char ch = text[p];
    const bool pushes = ch == 'A';
    const unsigned pops = ch == 'D' || ch == '!' ? 1 : ch == '&' || ch == '|' ? 2 : 0;
    if (ch == 'A' || ch == 'D') ++p;  // the digit
    if (depth < pops) return "\nstack underflow error\n";
    depth -= pops;
    if (pushes || ch == '!' || ch == '&' || ch == '|') {
      if (depth == EvalStack::CAPACITY) return "\nstack overflow error\n";
      ++depth;
    }
  }
  return depth == 0 ? "" : "\nstack residue error\n";
}

inline StackFault fault_of(const std::string& message) {
  if (message.empty()) return STACK_SOUND;
  if (message == "\nstack overflow error\n") return STACK_OVERFLOW;
  if (message == "\nstack underflow error\n") return STACK_UNDERFLOW;
  return STACK_RESIDUE;
}

// The text as an extended regular expression matching exactly itself.
inline std::string exactly(const std::string& text) {
  std::string pattern = "^";
  for (char ch : text) {
    if (std::strchr(".[]()*+?{}|^$\\", ch)) pattern += '\\';
    pattern += ch;
  }
  return pattern + "$";
}

}  // namespace rpn_texts

#endif
