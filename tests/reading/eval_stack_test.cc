// eval_stack_test.cc - the tokens, the digits and the three stack failures.
#include "reading/eval_stack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "test_support.h"

namespace {

// The data byte the text builds at the address, starting from `initial`.
std::uint8_t run(const char* text, std::uint32_t address, std::uint8_t initial = 0) {
  // A fresh stack for each call, so nothing left by one text can reach the next.
  EvalStack stack;
  std::uint8_t data = initial;
  // The data byte is changed in place, and bits already in `initial` stay set, so a caller can
  // start from a byte that isn't zero.
  stack.evaluate(address, data, text);
  EXPECT_EQ(stack.top, stack.storage) << "stack not empty after " << text;
  return data;
}

TEST(EvalStack, StartsEmptyWithItsLimitOnTheLastEntry) {
  EvalStack stack;
  EXPECT_EQ(stack.top, stack.storage);
  // The limit points at the last entry, not past it: entries 0 to 15 make sixteen, so sixteen
  // pushes fit and a seventeenth ends in the overflow error.
  EXPECT_EQ(stack.limit, stack.storage + 15);
}

TEST(EvalStack, TextsGiveTheirDataBitsAtEveryAddress) {
  struct Case {
    // A and D take the next character as their digit, whatever it is: in "A&D0" the & has the
    // value 246, which selects no address bit, so a 0 is pushed and D0 pops it.
    const char* text;
    std::uint8_t (*expected)(std::uint32_t address);
    const char* why;
  } cases[] = {
      {"A0A1&D0", [](std::uint32_t a) -> std::uint8_t { return (a & 3) == 3; },
       "bit 0 where address bits 0 and 1 are both set"},
      {"A0!D3", [](std::uint32_t a) -> std::uint8_t { return (a & 1) ? 0 : 8; },
       "bit 3 at even addresses"},
      {"A2A3|D7", [](std::uint32_t a) -> std::uint8_t { return (a & 12) ? 0x80 : 0; },
       "bit 7 where bit 2 or 3 is set"},
      {"AFD0", [](std::uint32_t a) -> std::uint8_t { return (a >> 15) & 1; },
       "AF is bit 15"},
      {"AfD1", [](std::uint32_t a) -> std::uint8_t { return ((a >> 15) & 1) << 1; },
       "Af is bit 15 too"},
      {"A9D2", [](std::uint32_t a) -> std::uint8_t { return ((a >> 9) & 1) << 2; },
       "decimal digit"},
      {"AgD0AGD1A D2", [](std::uint32_t) -> std::uint8_t { return 0; },
       "indices 16 and 240 select no address bit"},
      {"A0D8A0D9A0Dg", [](std::uint32_t) -> std::uint8_t { return 0; },
       "D8, D9 and Dg select no data bit"},
      {"A&D0", [](std::uint32_t) -> std::uint8_t { return 0; },
       "the & is the digit of A, so nothing is popped by an operator"},
      {"A0D", [](std::uint32_t) -> std::uint8_t { return 0; },
       "D at the end pops and takes the NUL as digit"},
      {"", [](std::uint32_t) -> std::uint8_t { return 0; }, "empty text"},
      {"xyz a0 d0 # 12", [](std::uint32_t) -> std::uint8_t { return 0; },
       "no tokens at all"},
      {"A0 A1 | D4 #c", [](std::uint32_t a) -> std::uint8_t { return (a & 3) ? 16 : 0; },
       "blanks and other characters are skipped"},
      {"A0\x80" "A1&D0", [](std::uint32_t a) -> std::uint8_t { return (a & 3) == 3; },
       "a byte from 0x80 up is no token"},
      {"A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0&&&&&&&&&&&&&&&D0",
       [](std::uint32_t a) -> std::uint8_t { return a & 1; }, "sixteen entries fit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + ": " + c.why);
    // The step of 0x101 gives both address bytes the same value (0x0000, 0x0101, 0x0202 and so
    // on), so low bits and bit 15 are both exercised in 256 runs instead of 65536.
    for (std::uint32_t address = 0; address < 0x10000; address += 0x101) {
      // The braces widen the byte to unsigned, so a failure prints a number, not a character.
      ASSERT_EQ(unsigned{run(c.text, address)}, unsigned{c.expected(address)})
          << "address " << address;
    }
    ASSERT_EQ(unsigned{run(c.text, 0xFFFF)}, unsigned{c.expected(0xFFFF)});
  }
}

TEST(EvalStack, DataTokenNeverClearsABit) {
  EXPECT_EQ(unsigned{run("A0D0", 0, 0x81)}, 0x81u);  // A0 is 0 at address 0
  // A0 is 1 at address 1, so D1 adds bit 1 to what is there: 0x81 | 0x02 = 0x83.
  EXPECT_EQ(unsigned{run("A0D1", 1, 0x81)}, 0x83u);
}

TEST(EvalStack, BitFifteenMaskIsSignWidened) {
  // Outside any image: an address above 0xFFFF with bit 15 clear still tests
  // true for AF, as the widened mask 0xFFFF8000 asks.
  EXPECT_EQ(unsigned{run("AFD0", 0x10000)}, 1u);
  // Bit 14 has the plain mask 0x4000, which 0x10000 doesn't meet; only the mask of bit 15 reaches
  // higher.
  EXPECT_EQ(unsigned{run("AeD0", 0x10000)}, 0u);
}

// The values are the character less 48, less 55 from 'A' or less 87 from 'a', kept to eight bits:
// a blank gives 32 - 48 = -16, so 240. '\x7F' still counts from 'a' (127 - 87 = 40), while bytes
// from 0x80 up go back to 48 (128 - 48 = 80).
TEST(EvalStack, DigitValues) {
  struct Case {
    char ch;
    unsigned value;
  } cases[] = {
      {'0', 0}, {'9', 9}, {'a', 10}, {'f', 15}, {'A', 10}, {'F', 15},
      {'g', 16}, {'G', 16}, {'z', 35}, {'Z', 35}, {':', 10}, {'@', 16},
      {'\0', 208}, {' ', 240}, {'&', 246}, {'\x7F', 0x28}, {'\x80', 80}, {'\xFF', 207},
  };
  for (const Case& c : cases) {
    // Through unsigned char, so that '\xFF' is traced as 255 even where char is signed.
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c.ch)));
    EXPECT_EQ(unsigned{EvalStack::digit_value(c.ch)}, c.value);
  }
}

TEST(EvalStackDeathTest, FailuresPrintTheirMessageAndExitWithOne) {
  struct Case {
    const char* text;
    // A pattern for the whole of standard error: the anchors allow no other output around the
    // message.
    const char* message;
  } cases[] = {
      {"D0", "^\nstack underflow error\n$"},
      {"A0&D0", "^\nstack underflow error\n$"},
      {"!", "^\nstack underflow error\n$"},
      {"A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0", "^\nstack overflow error\n$"},
      {"A0A1D0", "^\nstack residue error\n$"},
      {"A0D0A", "^\nstack residue error\n$"},  // the trailing A pushes a 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A failure ends the process, so each text runs in a child of its own and the loop goes on.
    EXPECT_EXIT(
        {
          console_to_stderr();
          EvalStack stack;
          std::uint8_t data = 0;
          stack.evaluate(0, data, c.text);
        },
        testing::ExitedWithCode(1), c.message);
  }
}

}  // namespace
