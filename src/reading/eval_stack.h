// eval_stack.h - EvalStack, the RPN evaluator of one string at one address.
#ifndef FUSEMILL_READING_EVAL_STACK_H
#define FUSEMILL_READING_EVAL_STACK_H

#include <cstdint>

/// The stack failures of a text. A text's pushes and pops don't depend on
/// the address, so a text fails the same way at every address.
enum StackFault : std::uint8_t {
  STACK_SOUND = 0,
  STACK_OVERFLOW = 1,
  STACK_UNDERFLOW = 2,
  STACK_RESIDUE = 3,
};

/// The message that ends the run for the fault, its line feeds included;
/// "" for STACK_SOUND.
const char* stack_fault_message(StackFault fault);

/// A fixed stack of 16 truth values and the tokens that work on it:
/// "A" + digit pushes an address bit, "&", "|", "!" combine, "D" + digit pops
/// into a data bit. Every stack misuse writes its message and ends the
/// process with exit code 1; none returns to the caller.
class EvalStack {
 public:
  static const int CAPACITY = 16;

  EvalStack() : limit(storage + CAPACITY - 1), top(storage) {}
  EvalStack(const EvalStack&) = delete;
  EvalStack& operator=(const EvalStack&) = delete;

  void push(std::uint8_t value);
  std::uint8_t pop();

  /// The digit character's value, modulo 256: "0".."9" 0..9, "a".."f" and
  /// "A".."F" 10..15, NUL 208.
  static std::uint8_t digit_value(char ch);

  void test_address_bit(std::uint32_t address, char digit);
  void set_data_bit(std::uint8_t& data, char digit);
  void op_and();
  void op_or();
  void op_not();

  /// Runs the whole text at the address, ORing the data bits it sets into
  /// `data`, then checks that the stack is empty. A null text is empty.
  void evaluate(std::uint32_t address, std::uint8_t& data, const char* text);

  std::uint8_t storage[CAPACITY];
  std::uint8_t* limit;  // the last entry
  std::uint8_t* top;    // the next free entry
};

#endif
