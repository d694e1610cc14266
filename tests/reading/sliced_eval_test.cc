// sliced_eval_test.cc - the sliced evaluator against EvalStack: the same
// faults, the same data bytes in blocks of every shape.
#include "reading/sliced_eval.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "reading/eval_stack.h"
#include "reading/rpn_texts.h"
#include "test_support.h"

namespace {

using rpn_texts::exactly;
using rpn_texts::expected_failure;
using rpn_texts::fault_of;
using rpn_texts::TextMaker;

// The fault SlicedEval reports for a text is the one this test's own walk
// predicts, on many random texts.
TEST(SlicedEval, ReportsThePredictedFault) {
  TextMaker maker(7);
  SlicedEval sliced;
  sliced.start_block(0, 256);
  static SlicedEval::DataPlanes planes;
  unsigned failing = 0;
  for (unsigned k = 0; k < 20000; ++k) {
    const std::string text = k % 2 ? maker.any(16) : maker.sound(16);
    const std::string message = expected_failure(text);
    failing += !message.empty();
    ASSERT_EQ(fault_of(message), sliced.evaluate(text.c_str(), planes)) << text;
  }
  EXPECT_GT(failing, 1000u);  // the sample holds failures of every kind
}

// The fault of each edge text, in blocks of every shape that generation
// uses (the first block of every image size, one past 0, one cut short); a
// sound text evaluated after a failing one still gives EvalStack's bytes.
TEST(SlicedEval, ReportsEachEdgeFaultInEveryBlock) {
  const std::string sixteen = [] {
    std::string text;
    for (int k = 0; k < 16; ++k) text += "A0";
    return text;
  }();
  struct Case {
    std::string text;
    StackFault fault;
    const char* why;
  } cases[] = {
      {"A0A1&D0", STACK_SOUND, "a plain expression"},
      {"", STACK_SOUND, "the empty text"},
      {"xyz", STACK_SOUND, "no token at all"},
      {"A&D0", STACK_SOUND, "\"&\" is the digit of \"A\""},
      {"A0D", STACK_SOUND, "\"D\" last pops with the NUL digit"},
      {sixteen + "&&&&&&&&&&&&&&&D0", STACK_SOUND, "sixteen entries"},
      {sixteen + "A0", STACK_OVERFLOW, "a seventeenth push"},
      {sixteen + "!A0&", STACK_OVERFLOW, "overflow before anything pops"},
      {"D0", STACK_UNDERFLOW, "\"D\" on the empty stack"},
      {"A0&D0", STACK_UNDERFLOW, "\"&\" with one entry"},
      {"!", STACK_UNDERFLOW, "\"!\" on the empty stack"},
      {"A0D0D0A0", STACK_UNDERFLOW, "underflow before a later residue"},
      {"A0A1D0", STACK_RESIDUE, "one entry left"},
      {"A0D0A", STACK_RESIDUE, "a trailing \"A\" pushes"},
  };
  const std::uint32_t blocks[][2] = {{0, 2},     {0, 16},     {0, 256},
                                     {0, 4096},  {65472, 64}, {8192, 100},
                                     {0, SlicedEval::BLOCK_ADDRESSES}};
  static SlicedEval sliced;
  static SlicedEval::DataPlanes planes;
  static std::uint8_t bytes[SlicedEval::BLOCK_ADDRESSES];
  const char* const after = "A0A1|!D3 A1D6";
  for (const auto& block : blocks) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.why) + " at " + std::to_string(block[0]) + " + " +
                   std::to_string(block[1]));
      sliced.start_block(block[0], block[1]);
      std::memset(planes, 0, sizeof planes);
      EXPECT_EQ(c.fault, sliced.evaluate(c.text.c_str(), planes));
      EXPECT_EQ(fault_of(expected_failure(c.text)), c.fault);  // the test's own walk agrees
      std::memset(planes, 0, sizeof planes);
      ASSERT_EQ(STACK_SOUND, sliced.evaluate(after, planes));
      sliced.unpack(planes, bytes);
      EvalStack stack;
      for (std::uint32_t i = 0; i < block[1]; ++i) {
        std::uint8_t data = 0;
        stack.evaluate(block[0] + i, data, after);
        ASSERT_EQ(data, bytes[i]) << "address " << block[0] + i;
      }
    }
  }
}

// That prediction is what EvalStack does: on a sample of failing texts it
// ends the process with exactly the predicted message.
TEST(SlicedEvalDeathTest, PredictedFaultIsEvalStacksFailure) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TextMaker maker(11);
  unsigned seen[4] = {0, 0, 0, 0};
  for (unsigned k = 0; k < 2000 && (seen[1] < 8 || seen[2] < 8 || seen[3] < 8); ++k) {
    const std::string text = maker.any(16);
    const std::string message = expected_failure(text);
    const StackFault fault = fault_of(message);
    if (fault == STACK_SOUND || seen[fault] >= 8) continue;
    ++seen[fault];
    SCOPED_TRACE(text);
    EXPECT_EXIT(
        {
          console_to_stderr();
          EvalStack stack;
          std::uint8_t data = 0;
          stack.evaluate(0, data, text.c_str());
          exit(0);
        },
        testing::ExitedWithCode(1), exactly(message));
  }
  EXPECT_EQ(seen[1], 8u);
  EXPECT_EQ(seen[2], 8u);
  EXPECT_EQ(seen[3], 8u);
}

// Blocks that start past 0 and end short: the bytes SlicedEval unpacks are
// EvalStack's data bytes at each address.
TEST(SlicedEval, UnpacksEveryAddressOfPartialBlocks) {
  TextMaker maker(3);
  static SlicedEval sliced;
  static SlicedEval::DataPlanes planes;
  static std::uint8_t bytes[SlicedEval::BLOCK_ADDRESSES];
  EvalStack stack;
  const std::uint32_t blocks[][2] = {{0, 1}, {0, 63}, {64, 65}, {32768, 100}, {65472, 64},
                                     {4096, 4096}, {0, SlicedEval::BLOCK_ADDRESSES}};
  for (const auto& block : blocks) {
    SCOPED_TRACE(std::to_string(block[0]) + " + " + std::to_string(block[1]));
    const std::vector<std::string> texts = maker.sound_list(16);
    sliced.start_block(block[0], block[1]);
    std::memset(planes, 0, sizeof planes);
    for (const std::string& text : texts) {
      ASSERT_EQ(STACK_SOUND, sliced.evaluate(text.c_str(), planes));
    }
    sliced.unpack(planes, bytes);
    for (std::uint32_t i = 0; i < block[1]; ++i) {
      std::uint8_t data = 0;
      for (const std::string& text : texts) stack.evaluate(block[0] + i, data, text.c_str());
      ASSERT_EQ(data, bytes[i]) << "address " << block[0] + i;
    }
  }
}

}  // namespace
