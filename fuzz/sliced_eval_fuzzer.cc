// sliced_eval_fuzzer.cc - the bit-sliced evaluator against EvalStack.
//
// Input: 2 bytes that place the block (a multiple of 64), 2 bytes for its
// address count, then up to 8 NUL-separated texts. SlicedEval evaluates the
// texts over the block; EvalStack, the reference, evaluates them address by
// address, its stack failures caught through the exit hook. Both must name
// the same first failure, and without one give the same byte everywhere.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "caught_exit.h"
#include "fuzz_check.h"
#include "reading/eval_stack.h"
#include "reading/sliced_eval.h"

namespace {

StackFault fault_of(const std::string& message) {
  if (message == "\nstack overflow error\n") return STACK_OVERFLOW;
  if (message == "\nstack underflow error\n") return STACK_UNDERFLOW;
  if (message == "\nstack residue error\n") return STACK_RESIDUE;
  FUZZ_CHECK(message.empty());
  return STACK_SOUND;
}

// The reference: the texts at one address, as the address loop runs them.
// Nothing with a destructor lives between setjmp and the jump.
StackFault reference(std::uint32_t address, const std::vector<std::string>& texts,
                     std::uint8_t& byte) {
  static EvalStack stack;
  static std::uint8_t data;
  static std::size_t next;
  data = 0;
  next = 0;
  caught_console().clear();
  stack.top = stack.storage;
  if (setjmp(g_exit_point) == 0) {
    for (; next < texts.size(); ++next) stack.evaluate(address, data, texts[next].c_str());
  }
  byte = data;
  return fault_of(caught_console().text());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  catch_run_end();
  if (size < 4) return 0;
  const std::uint32_t first = (static_cast<std::uint32_t>(bytes[0]) |
                               static_cast<std::uint32_t>(bytes[1]) << 8) & 0xFFC0u;
  std::uint32_t count = 1 + ((static_cast<std::uint32_t>(bytes[2]) |
                              static_cast<std::uint32_t>(bytes[3]) << 8) %
                             SlicedEval::BLOCK_ADDRESSES);
  if (first + count > 0x10000) count = 0x10000 - first;

  std::vector<std::string> texts(1);
  for (std::size_t i = 4; i < size && texts.size() <= 8; ++i) {
    if (bytes[i] == '\0') {
      texts.emplace_back();
    } else {
      texts.back() += static_cast<char>(bytes[i]);
    }
  }
  if (texts.size() > 8) texts.resize(8);

  static SlicedEval sliced;
  static SlicedEval::DataPlanes planes;
  std::memset(planes, 0, sizeof planes);
  sliced.start_block(first, count);
  StackFault fault = STACK_SOUND;
  for (const std::string& text : texts) {
    fault = sliced.evaluate(text.c_str(), planes);
    if (fault != STACK_SOUND) break;
  }

  std::uint8_t byte = 0;
  // A failure doesn't depend on the address: the first one decides.
  FUZZ_CHECK(reference(first, texts, byte) == fault);
  if (fault != STACK_SOUND) return 0;
  std::vector<std::uint8_t> image(count);
  sliced.unpack(planes, image.data());
  for (std::uint32_t i = 0; i < count; ++i) {
    FUZZ_CHECK(reference(first + i, texts, byte) == STACK_SOUND);
    FUZZ_CHECK(image[i] == byte);
  }
  return 0;
}
