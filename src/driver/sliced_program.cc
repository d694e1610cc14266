// sliced_program.cc - the walk of a text into its steps.
#include "driver/sliced_program.h"

#include <cstring>

#include "driver/eval_stack.h"
#include "platform/heap.h"

namespace {

SlicedStep* steps_for(std::size_t count) {
  auto* steps = static_cast<SlicedStep*>(object_alloc(count * sizeof(SlicedStep)));
  if (!steps) heap_exhausted();
  return steps;
}

// What a stack entry holds while the text is read: the operand that gives
// its value, and whether that is negated.
struct Pending {
  std::uint8_t operand;
  bool negated;
};

}  // namespace

SlicedProgram::SlicedProgram(const char* text) : steps_(nullptr), size_(0), fault_(STACK_SOUND) {
  if (!text) text = "";
  const std::size_t length = std::strlen(text);
  // Each step takes an operator or a "D" of at least one character.
  steps_ = steps_for(length);
  const unsigned capacity = EvalStack::CAPACITY;
  Pending stack[EvalStack::CAPACITY];
  unsigned depth = 0;
  // The walk mirrors EvalStack::evaluate: a digit is the character after
  // "A" or "D", the terminating NUL included, and is never a token itself.
  for (const char* p = text; p < text + length; ++p) {
    switch (*p) {
      case 'A': {
        ++p;
        if (depth == capacity) {
          fault_ = STACK_OVERFLOW;
          return;
        }
        // Index 15 is the sign-widened mask 0xFFFF8000, which below 0x10000
        // tests bit 15 alone; indices from 16 up select no bit.
        const unsigned value = EvalStack::digit_value(*p);
        stack[depth++] = {static_cast<std::uint8_t>(SlicedStep::ADDRESS_BIT +
                                                    (value < 16 ? value : 16)),
                          false};
        break;
      }
      case 'D': {
        ++p;
        if (depth == 0) {
          fault_ = STACK_UNDERFLOW;
          return;
        }
        const Pending value = stack[--depth];
        const unsigned bit = EvalStack::digit_value(*p);
        if (bit >= 8) break;  // pops and sets nothing
        steps_[size_++] = {SlicedStep::STORE, value.operand, 0, static_cast<std::uint8_t>(bit),
                           static_cast<std::uint8_t>(value.negated ? SlicedStep::NEGATE_A : 0)};
        break;
      }
      case '&':
      case '|': {
        if (depth < 2) {
          fault_ = STACK_UNDERFLOW;
          return;
        }
        const Pending b = stack[--depth];
        const Pending a = stack[depth - 1];
        const auto to = static_cast<std::uint8_t>(depth - 1);
        steps_[size_++] = {
            *p == '&' ? SlicedStep::AND : SlicedStep::OR, a.operand, b.operand, to,
            static_cast<std::uint8_t>((a.negated ? SlicedStep::NEGATE_A : 0) |
                                      (b.negated ? SlicedStep::NEGATE_B : 0))};
        stack[depth - 1] = {to, false};
        break;
      }
      case '!':
        if (depth == 0) {
          fault_ = STACK_UNDERFLOW;
          return;
        }
        stack[depth - 1].negated = !stack[depth - 1].negated;
        break;
      default:
        break;  // no token
    }
  }
  if (depth != 0) fault_ = STACK_RESIDUE;
}

SlicedProgram::SlicedProgram(const SlicedProgram& other)
    : steps_(steps_for(other.size_)), size_(other.size_), fault_(other.fault_) {
  if (size_ > 0) std::memcpy(steps_, other.steps_, size_ * sizeof(SlicedStep));
}

SlicedProgram::~SlicedProgram() { object_free(steps_); }
