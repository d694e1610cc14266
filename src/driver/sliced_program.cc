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

}  // namespace

SlicedProgram::SlicedProgram(const char* text) : steps_(nullptr), size_(0), fault_(STACK_SOUND) {
  if (!text) text = "";
  const std::size_t length = std::strlen(text);
  // Every token takes at least one character.
  steps_ = steps_for(length);
  const unsigned capacity = EvalStack::CAPACITY;
  unsigned depth = 0;
  // The walk mirrors EvalStack::evaluate: a digit is the character after
  // "A" or "D", the terminating NUL included, and is never a token itself.
  for (const char* p = text; p < text + length; ++p) {
    SlicedStep step{SlicedStep::PUSH, 0};
    switch (*p) {
      case 'A': {
        ++p;
        if (depth == capacity) {
          fault_ = STACK_OVERFLOW;
          return;
        }
        ++depth;
        // Index 15 is the sign-widened mask 0xFFFF8000, which below 0x10000
        // tests bit 15 alone; indices from 16 up select no bit.
        const unsigned value = EvalStack::digit_value(*p);
        step.bit = static_cast<std::uint8_t>(value < 16 ? value : SlicedStep::NO_ADDRESS_BIT);
        break;
      }
      case 'D': {
        ++p;
        if (depth == 0) {
          fault_ = STACK_UNDERFLOW;
          return;
        }
        --depth;
        const unsigned value = EvalStack::digit_value(*p);
        step = {SlicedStep::STORE,
                static_cast<std::uint8_t>(value < 8 ? value : SlicedStep::NO_DATA_BIT)};
        break;
      }
      case '&':
      case '|':
        if (depth < 2) {
          fault_ = STACK_UNDERFLOW;
          return;
        }
        --depth;
        step.op = *p == '&' ? SlicedStep::AND : SlicedStep::OR;
        break;
      case '!':
        if (depth == 0) {
          fault_ = STACK_UNDERFLOW;
          return;
        }
        step.op = SlicedStep::NOT;
        break;
      default:
        continue;  // no token
    }
    steps_[size_++] = step;
  }
  if (depth != 0) fault_ = STACK_RESIDUE;
}

SlicedProgram::SlicedProgram(const SlicedProgram& other)
    : steps_(steps_for(other.size_)), size_(other.size_), fault_(other.fault_) {
  if (size_ > 0) std::memcpy(steps_, other.steps_, size_ * sizeof(SlicedStep));
}

SlicedProgram::~SlicedProgram() { object_free(steps_); }
