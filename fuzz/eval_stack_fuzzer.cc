// eval_stack_fuzzer.cc - the RPN evaluator on arbitrary bytes, against a model.
//
// Input: 4 bytes of address (little-endian), 1 byte of data, then the text
// (up to its first NUL). Each evaluation runs on a fresh stack; a stack
// failure ends the run through the exit hook, which jumps back here, so the
// message and exit code can be compared with what a small model of the
// evaluation rules predicts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "caught_exit.h"
#include "fuzz_check.h"
#include "reading/eval_stack.h"

namespace {

struct Outcome {
  std::string message;  // console output: "" or one stack message
  int code;             // -1 when evaluate returned
  std::uint8_t data;
};

// Written from the token rules, independently of EvalStack.
Outcome model(std::uint32_t address, std::uint8_t data, const std::string& text) {
  std::uint8_t stack[16];
  int depth = 0;
  auto digit = [](unsigned char ch) -> unsigned {
    int value = static_cast<signed char>(ch);
    if (value >= 0x61) return static_cast<std::uint8_t>(value - 0x57);
    if (value >= 0x41) return static_cast<std::uint8_t>(value - 0x37);
    return static_cast<std::uint8_t>(value - 0x30);
  };
  const Outcome overflow{"\nstack overflow error\n", 1, data};
  const Outcome underflow{"\nstack underflow error\n", 1, data};
  for (std::size_t p = 0; p < text.size(); ++p) {
    const char token = text[p];
    if (token == 'A') {
      ++p;
      unsigned s = digit(p < text.size() ? static_cast<unsigned char>(text[p]) : 0);
      std::uint16_t mask16 = s < 16 ? static_cast<std::uint16_t>(1u << s) : 0;
      std::uint32_t mask = static_cast<std::uint32_t>(
          static_cast<std::int32_t>(static_cast<std::int16_t>(mask16)));
      if (depth == 16) return overflow;
      stack[depth++] = (address & mask) != 0;
    } else if (token == 'D') {
      ++p;
      unsigned s = digit(p < text.size() ? static_cast<unsigned char>(text[p]) : 0);
      if (depth == 0) return underflow;
      if (stack[--depth] && s < 8) data = static_cast<std::uint8_t>(data | (1u << s));
    } else if (token == '&' || token == '|') {
      if (depth < 2) return underflow;
      std::uint8_t a = stack[--depth];
      std::uint8_t b = stack[--depth];
      stack[depth++] = token == '&' ? (a && b) : (a || b);
    } else if (token == '!') {
      if (depth == 0) return underflow;
      stack[depth - 1] = !stack[depth - 1];
    }
  }
  if (depth != 0) return {"\nstack residue error\n", 1, data};
  return {"", -1, data};
}

// Nothing with a destructor lives between here and the jump, so leaving
// EvalStack's frames by longjmp skips no clean-up.
Outcome evaluate(std::uint32_t address, std::uint8_t data, const std::string& text) {
  static EvalStack stack;
  static std::uint8_t byte;
  stack.top = stack.storage;
  byte = data;
  g_exit_code = -1;
  caught_console().clear();
  if (setjmp(g_exit_point) == 0) stack.evaluate(address, byte, text.c_str());
  return {caught_console().text(), g_exit_code, byte};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  catch_run_end();

  std::uint8_t head[5] = {0, 0, 0, 0, 0};
  std::size_t taken = size < 5 ? size : 5;
  for (std::size_t i = 0; i < taken; ++i) head[i] = bytes[i];
  const std::uint32_t address = static_cast<std::uint32_t>(head[0]) |
                                static_cast<std::uint32_t>(head[1]) << 8 |
                                static_cast<std::uint32_t>(head[2]) << 16 |
                                static_cast<std::uint32_t>(head[3]) << 24;
  std::string text(reinterpret_cast<const char*>(bytes) + taken, size - taken);
  text = text.c_str();  // the evaluator sees the text up to its first NUL

  const Outcome expected = model(address, head[4], text);
  const Outcome got = evaluate(address, head[4], text);
  FUZZ_CHECK(got.message == expected.message);
  FUZZ_CHECK(got.code == expected.code);
  // A failure ends the run before the byte matters; a success must match.
  if (expected.code < 0) FUZZ_CHECK(got.data == expected.data);

  // The pushes and pops don't depend on the address: a text fails or
  // succeeds at address 0 as it does everywhere.
  FUZZ_CHECK(evaluate(0, 0, text).message == expected.message);
  return 0;
}
