// sliced_program.h - SlicedProgram, an RPN text read once into steps over rows.
#ifndef FUSEMILL_READING_SLICED_PROGRAM_H
#define FUSEMILL_READING_SLICED_PROGRAM_H

#include <cstddef>
#include <cstdint>

#include "reading/eval_stack.h"

/// One operation on whole values. An operand names a stack entry
/// (0 to 15) or, from ADDRESS_BIT up, the value of an address bit
/// (ADDRESS_BIT + 16: no bit, 0 everywhere), each maybe negated.
struct SlicedStep {
  enum Op : std::uint8_t {
    AND,    ///< entry `to` := a & b
    OR,     ///< entry `to` := a | b
    STORE,  ///< data bit `to` |= a
  };
  static const std::uint8_t ADDRESS_BIT = 16;
  static const std::uint8_t NO_ADDRESS_BIT = ADDRESS_BIT + 16;
  static const std::uint8_t OPERANDS = NO_ADDRESS_BIT + 1;
  static const std::uint8_t NEGATE_A = 1;
  static const std::uint8_t NEGATE_B = 2;

  Op op;
  std::uint8_t a;
  std::uint8_t b;
  std::uint8_t to;
  std::uint8_t negate;  ///< NEGATE_A and NEGATE_B
};

/// A text read once, as EvalStack reads it (same tokens, same digit values,
/// same skipped characters), into the operations it makes on values. The
/// stack's depth at every token is known from the text alone, so the
/// program names its entries outright: an "A" only names the address bit
/// for the operator that takes it, a "!" only negates the operand it
/// becomes, and a "D" of a bit that doesn't exist leaves no step. The steps
/// of a text that fails are those before the failing token. Copies are deep;
/// the steps come from the object allocation, whose out-of-memory handler
/// ends the run.
class SlicedProgram {
 public:
  /// Reads the text (null is empty).
  explicit SlicedProgram(const char* text);
  SlicedProgram(const SlicedProgram& other);
  SlicedProgram& operator=(const SlicedProgram&) = delete;
  ~SlicedProgram();

  /// The failure EvalStack would raise for the text, STACK_SOUND when none.
  StackFault fault() const { return fault_; }
  const SlicedStep* steps() const { return steps_; }
  std::size_t size() const { return size_; }

 private:
  // Walks the text from p to end into `steps`, setting `size` to the steps
  // taken; returns the fault.
  static StackFault read(const char* p, const char* end, SlicedStep* steps, std::size_t& size);

  SlicedStep* steps_;
  std::size_t size_;
  StackFault fault_;
};

#endif
