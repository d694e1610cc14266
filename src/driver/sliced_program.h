// sliced_program.h - SlicedProgram, an RPN text read once into its tokens.
#ifndef FUSEMILL_DRIVER_SLICED_PROGRAM_H
#define FUSEMILL_DRIVER_SLICED_PROGRAM_H

#include <cstddef>
#include <cstdint>

/// The stack failure that EvalStack::evaluate raises for a text. A text's
/// pushes and pops don't depend on the address, so it is the same at every
/// address.
enum StackFault : std::uint8_t {
  STACK_SOUND = 0,
  STACK_OVERFLOW = 1,
  STACK_UNDERFLOW = 2,
  STACK_RESIDUE = 3,
};

/// One token of a text, its digit already resolved.
struct SlicedStep {
  enum Op : std::uint8_t { PUSH, NOT, AND, OR, STORE };
  /// The address bit of PUSH (NO_ADDRESS_BIT: pushes 0 everywhere), the data
  /// bit of STORE (NO_DATA_BIT: pops and sets nothing); 0 otherwise.
  static const std::uint8_t NO_ADDRESS_BIT = 16;
  static const std::uint8_t NO_DATA_BIT = 8;

  Op op;
  std::uint8_t bit;
};

/// A text read once, as EvalStack reads it (same tokens, same digit values,
/// same skipped characters), into the steps its walk takes, so that a run
/// over many blocks reads each text only once. The steps of a text that
/// fails are those before the failing token. Copies are deep; the steps come
/// from the object allocation, whose out-of-memory handler ends the run.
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
  SlicedStep* steps_;
  std::size_t size_;
  StackFault fault_;
};

#endif
