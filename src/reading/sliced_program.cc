// sliced_program.cc - the walk of a text into its steps.
#include "reading/sliced_program.h"

#include <cstring>

#include "platform/heap.h"
#include "reading/eval_stack.h"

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
  // Only an operator or a "D" makes a step. Sized by them, not by the
  // length, the steps of long texts take a third of the memory, and a
  // process's fresh memory costs more than this count.
  std::size_t most = 0;
  for (std::size_t k = 0; k < length; ++k) {
    most += text[k] == '&' || text[k] == '|' || text[k] == 'D';
  }
  steps_ = steps_for(most);
  fault_ = read(text, text + length, steps_, size_);
}

StackFault SlicedProgram::read(const char* p, const char* end, SlicedStep* steps,
                               std::size_t& size) {
  // Locals only: a store of a step's bytes could change any member, as far
  // as the compiler knows, and would make it read them again.
  const unsigned capacity = EvalStack::CAPACITY;
  Pending stack[EvalStack::CAPACITY];
  unsigned depth = 0;
  std::size_t count = 0;
  StackFault fault = STACK_SOUND;
  // The walk mirrors EvalStack::evaluate: a digit is the character after
  // "A" or "D", the terminating NUL included, and is never a token itself.
  for (; p < end; ++p) {
    switch (*p) {
      case 'A': {
        ++p;
        if (depth == capacity) {
          fault = STACK_OVERFLOW;
          break;
        }
        // Index 15 is the sign-widened mask 0xFFFF8000, which below 0x10000
        // tests bit 15 alone; indices from 16 up select no bit.
        const unsigned value = EvalStack::digit_value(*p);
        stack[depth++] = {static_cast<std::uint8_t>(SlicedStep::ADDRESS_BIT +
                                                    (value < 16 ? value : 16)),
                          false};
        continue;
      }
      case 'D': {
        ++p;
        if (depth == 0) {
          fault = STACK_UNDERFLOW;
          break;
        }
        const Pending value = stack[--depth];
        const unsigned bit = EvalStack::digit_value(*p);
        if (bit >= 8) continue;  // pops and sets nothing
        steps[count++] = {SlicedStep::STORE, value.operand, 0, static_cast<std::uint8_t>(bit),
                          static_cast<std::uint8_t>(value.negated ? SlicedStep::NEGATE_A : 0)};
        continue;
      }
      case '&':
      case '|': {
        if (depth < 2) {
          fault = STACK_UNDERFLOW;
          break;
        }
        const Pending b = stack[--depth];
        const Pending a = stack[depth - 1];
        const auto to = static_cast<std::uint8_t>(depth - 1);
        steps[count++] = {
            *p == '&' ? SlicedStep::AND : SlicedStep::OR, a.operand, b.operand, to,
            static_cast<std::uint8_t>((a.negated ? SlicedStep::NEGATE_A : 0) |
                                      (b.negated ? SlicedStep::NEGATE_B : 0))};
        stack[depth - 1] = {to, false};
        continue;
      }
      case '!':
        if (depth == 0) {
          fault = STACK_UNDERFLOW;
          break;
        }
        stack[depth - 1].negated = !stack[depth - 1].negated;
        continue;
      default:
        continue;  // no token
    }
    break;  // a fault ends the walk
  }
  size = count;
  if (fault == STACK_SOUND && depth != 0) fault = STACK_RESIDUE;
  return fault;
}

SlicedProgram::SlicedProgram(const SlicedProgram& other)
    : steps_(steps_for(other.size_)), size_(other.size_), fault_(other.fault_) {
  if (size_ > 0) std::memcpy(steps_, other.steps_, size_ * sizeof(SlicedStep));
}

SlicedProgram::~SlicedProgram() { object_free(steps_); }
