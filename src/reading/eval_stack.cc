// eval_stack.cc - the stack operations, the tokens and the walk of a text.
#include "reading/eval_stack.h"

#include <cstring>

#include "platform/process.h"
#include "support/hex_digits.h"

const char* stack_fault_message(StackFault fault) {
  switch (fault) {
    case STACK_OVERFLOW:
      return "\nstack overflow error\n";
    case STACK_UNDERFLOW:
      return "\nstack underflow error\n";
    case STACK_RESIDUE:
      return "\nstack residue error\n";
    case STACK_SOUND:
      break;
  }
  return "";
}

void EvalStack::push(std::uint8_t value) {
  if (top > limit) fatal(stack_fault_message(STACK_OVERFLOW), 1);
  *top++ = value;
}

std::uint8_t EvalStack::pop() {
  if (top == storage) fatal(stack_fault_message(STACK_UNDERFLOW), 1);
  return *--top;
}

std::uint8_t EvalStack::digit_value(char ch) {
  return static_cast<std::uint8_t>(hex_digit_value(ch));  // modulo 256: NUL gives 208
}

void EvalStack::test_address_bit(std::uint32_t address, char digit) {
  unsigned bit = digit_value(digit);
  std::uint32_t mask = 0;
  // Bit 15's 16-bit mask is widened with its sign, as the design asks;
  // every index from 16 up selects no bit.
  if (bit == 15) {
    mask = 0xFFFF8000u;
  } else if (bit < 15) {
    mask = std::uint32_t{1} << bit;
  }
  push((address & mask) != 0 ? 1 : 0);
}

void EvalStack::set_data_bit(std::uint8_t& data, char digit) {
  std::uint8_t value = pop();
  if (value == 0) return;
  unsigned bit = digit_value(digit);
  if (bit < 8) data = static_cast<std::uint8_t>(data | (1u << bit));
}

void EvalStack::op_and() {
  std::uint8_t a = pop();
  std::uint8_t b = pop();
  push(a != 0 && b != 0 ? 1 : 0);
}

void EvalStack::op_or() {
  std::uint8_t a = pop();
  std::uint8_t b = pop();
  push(a != 0 || b != 0 ? 1 : 0);
}

void EvalStack::op_not() { push(pop() == 0 ? 1 : 0); }

void EvalStack::evaluate(std::uint32_t address, std::uint8_t& data, const char* text) {
  if (!text) text = "";
  const char* end = text + std::strlen(text);
  for (const char* p = text; p < end; ++p) {
    switch (*p) {
      case 'A':
        ++p;  // the digit, or the terminating NUL when "A" ends the text
        test_address_bit(address, *p);
        break;
      case 'D':
        ++p;
        set_data_bit(data, *p);
        break;
      case '&':
        op_and();
        break;
      case '|':
        op_or();
        break;
      case '!':
        op_not();
        break;
      default:
        break;  // no token: skipped without a message
    }
  }
  if (top != storage) fatal(stack_fault_message(STACK_RESIDUE), 1);
}
