// string_scan_test.cc - every hint of the walk, applied as written, gives the
// function that was meant: the mistake, its finding, the text with the hint
// applied, and that text's truth table from fusemill's own evaluator.
#include "check/string_scan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "reading/eval_stack.h"

namespace {

// The findings of one string of a design whose image is sized by A3.
std::string scanned(const char* text, StackFault* fault = nullptr) {
  DesignString string;
  string.text = String(text);
  string.origin = command_line_origin(1, text, 0);
  ScanContext context;
  context.image_top_bit = 3;
  context.tested_top_bit = 3;
  Findings findings;
  scan_string(string, context, findings);
  if (fault) *fault = string.fault;
  std::ostringstream out;
  findings.print(out);
  return out.str();
}

// D0 of the text at the 16 addresses of A0 to A3, bit n for address n.
std::uint16_t truth_table(const char* text) {
  std::uint16_t table = 0;
  for (std::uint32_t address = 0; address < 16; ++address) {
    EvalStack stack;
    std::uint8_t data = 0;
    stack.evaluate(address, data, text);
    if (data & 1u) table = static_cast<std::uint16_t>(table | (1u << address));
  }
  return table;
}

struct HintCase {
  const char* mistake;
  const char* finding;   // its first line, after "argument 1:COL: "
  const char* applied;   // the mistake with the hint applied as written
  std::uint16_t meant;   // the function meant, bit n at address n
};

// Truth tables over A3..A0: A0 is 0xAAAA, A1 0xCCCC, A2 0xF0F0.
const HintCase HINTS[] = {
    // A NOT written before its operand: the "!" goes after that operand.
    {"A0 ~A1 & D0",
     "4: warning: \"~\" is no token and is skipped; write A1! : in RPN, ! follows its operand",
     "A0 A1! & D0", 0x2222},  // A0 and not A1
    {"A0 /A1 & D0",
     "4: warning: \"/\" is no token and is skipped; write A1! : in RPN, ! follows its operand",
     "A0 A1! & D0", 0x2222},
    {"A0 -A1 & D0",
     "4: warning: \"-\" is no token and is skipped; write A1! : in RPN, ! follows its operand",
     "A0 A1! & D0", 0x2222},
    {"~A1 A0 & D0",
     "1: warning: \"~\" is no token and is skipped; write A1! : in RPN, ! follows its operand",
     "A1! A0 & D0", 0x2222},
    {"~ A2 D0",  // a blank after it and nothing before: the one reading
     "1: warning: \"~\" is no token and is skipped; write A2! : in RPN, ! follows its operand",
     "A2! D0", 0x0F0F},
    // A NOT written after its operand: "!" where it stands.
    {"A1~ A0 & D0", "3: warning: \"~\" is no token and is skipped; write ! for NOT",
     "A1! A0 & D0", 0x2222},
    {"A0 A1 &~ D0", "8: warning: \"~\" is no token and is skipped; write ! for NOT",
     "A0 A1 &! D0", 0x7777},  // NAND
    {"A0 ~ D0", "4: warning: \"~\" is no token and is skipped; write ! for NOT", "A0 ! D0",
     0x5555},
    {"A1' A0 & D0", "3: warning: \"'\" is no token and is skipped; write ! for NOT",
     "A1! A0 & D0", 0x2222},
    // Between two operands either may be meant: both readings, each applied.
    {"A1 ~ A0 & D0",
     "4: warning: \"~\" is no token and is skipped; write ! to negate A1, or A0! to negate A0 : "
     "in RPN, ! follows its operand",
     "A1 ! A0 & D0", 0x2222},  // not A1, and A0
    {"A1 ~ A0 & D0",
     "4: warning: \"~\" is no token and is skipped; write ! to negate A1, or A0! to negate A0 : "
     "in RPN, ! follows its operand",
     "A1 A0! & D0", 0x4444},  // A1 and not A0
    {"A0~A1&D0",
     "3: warning: \"~\" is no token and is skipped; write ! to negate A0, or A1! to negate A1 : "
     "in RPN, ! follows its operand",
     "A0!A1&D0", 0x4444},
    {"A0~A1&D0",
     "3: warning: \"~\" is no token and is skipped; write ! to negate A0, or A1! to negate A1 : "
     "in RPN, ! follows its operand",
     "A0A1!&D0", 0x2222},
    {"A0 A1 & ~ A2 | D0",
     "9: warning: \"~\" is no token and is skipped; write ! to negate the value before it, or A2! "
     "to negate A2 : in RPN, ! follows its operand",
     "A0 A1 & ! A2 | D0", 0xF7F7},  // not (A0 and A1), or A2
    {"A0 A1 & ~ A2 | D0",
     "9: warning: \"~\" is no token and is skipped; write ! to negate the value before it, or A2! "
     "to negate A2 : in RPN, ! follows its operand",
     "A0 A1 & A2! | D0", 0x8F8F},  // A0 and A1, or not A2
    // A NOT before a parenthesis: its "!" goes after the value, and the
    // parentheses go (the ")" is told on its own with that hint).
    {"A0 ~(A1 A2 &) & D0",
     "4: warning: \"~(\" is no token and is skipped; RPN needs no parentheses, and ! follows its "
     "operand: write ! after the value it negates",
     "A0 A1 A2 & ! & D0", 0x2A2A},  // A0 and not (A1 and A2)
    // A "!" before its operand underflows: the hint names the operand.
    {"! A2 D0",
     "1: error: stack underflow: \"!\" needs a value and the stack is empty; fusemill stops with "
     "\"stack underflow error\"; write A2! : in RPN, ! follows its operand",
     "A2! D0", 0x0F0F},
    // Tokens and digits written otherwise.
    {"a1 A0 & D0",
     "1: warning: \"a1\" is no token and is skipped; tokens are uppercase: write A1",
     "A1 A0 & D0", 0x8888},
    {"A0 A1 & d0",
     "9: warning: \"d0\" is no token and is skipped; tokens are uppercase: write D0",
     "A0 A1 & D0", 0x8888},
    {"A 2 D0",
     "1: warning: \"A\" takes the blank after it as its digit and pushes 0, and the \"2\" after the "
     "blank is skipped; write A2",
     "A2 D0", 0xF0F0},
    {"A2 D 0",
     "4: warning: \"D\" takes the blank after it as its digit and sets no bit, and the \"0\" after "
     "the blank is skipped; write D0",
     "A2 D0", 0xF0F0},
};

TEST(StringScanHints, AppliedAsWrittenGiveTheFunctionMeant) {
  for (const HintCase& c : HINTS) {
    SCOPED_TRACE(std::string(c.mistake) + " -> " + c.applied);
    const std::string out = "\n" + scanned(c.mistake);
    const std::string line = std::string("\nargument 1:") + c.finding + "\n";
    EXPECT_NE(out.find(line), std::string::npos) << out;
    StackFault fault = STACK_SOUND;
    EXPECT_EQ(scanned(c.applied, &fault), "");  // the mended string checks clean
    ASSERT_EQ(fault, STACK_SOUND);
    EXPECT_EQ(truth_table(c.applied), c.meant);
    // The mistake itself gives another function, or fails.
    scanned(c.mistake, &fault);
    if (fault == STACK_SOUND) {
      EXPECT_NE(truth_table(c.mistake), c.meant);
    }
  }
}

// A comment of another language is told once at its start; what it does to
// the stack is still told, its letters and skipped characters are not.
TEST(StringScanComments, ToldOnceWhatTheyDoStaysTold) {
  struct Case {
    const char* text;
    const char* out;
  } cases[] = {
      {"A0 A1 & D0 // chip select",
       "argument 1:12: warning: \"//\" starts no comment: fusemill has no comment after a string; "
       "put it in an argument of its own that starts with #\n"
       "A0 A1 & D0 // chip select\n"
       "           ^\n"},
      {"A0 A1 & D0; Decode",  // "De" pops from an empty stack: that stays told
       "argument 1:11: warning: \";\" starts no comment: fusemill has no comment after a string; "
       "put it in an argument of its own that starts with #\n"
       "A0 A1 & D0; Decode\n"
       "          ^\n"
       "argument 1:13: error: stack underflow: \"De\" pops a value from an empty stack; fusemill "
       "stops with \"stack underflow error\"; push its value first: A0 D0\n"
       "A0 A1 & D0; Decode\n"
       "            ^\n"},
      {"A0 A1 & -- Address 2 D0",  // "Ad" pushes and D0 pops it: the AND is left, told
       "argument 1:7: error: stack residue: 1 value is left at the end of the string, pushed "
       "here; fusemill stops with \"stack residue error\"; pop each value with a D token or "
       "combine values with & or |\n"
       "A0 A1 & -- Address 2 D0\n"
       "      ^\n"
       "argument 1:9: warning: \"--\" starts no comment: fusemill has no comment after a string; "
       "put it in an argument of its own that starts with #\n"
       "A0 A1 & -- Address 2 D0\n"
       "        ^\n"},
      {"A0 D0 /* A1 D1 */",  // the D1 in it sets a bit: no finding of its own
       "argument 1:7: warning: \"/*\" starts no comment: fusemill has no comment after a string; "
       "put it in an argument of its own that starts with #\n"
       "A0 D0 /* A1 D1 */\n"
       "      ^\n"},
      {"A0 D0 REM the select",
       "argument 1:7: warning: \"REM\" starts no comment: fusemill has no comment after a string; "
       "put it in an argument of its own that starts with #\n"
       "A0 D0 REM the select\n"
       "      ^\n"},
      {"A0 D0 x//y",  // a skipped run is told up to the comment's start
       "argument 1:7: warning: \"x\" is no token and is skipped\n"
       "A0 D0 x//y\n"
       "      ^\n"
       "argument 1:8: warning: \"//\" starts no comment: fusemill has no comment after a string; "
       "put it in an argument of its own that starts with #\n"
       "A0 D0 x//y\n"
       "       ^\n"},
      {"A0 D0 remove",  // "rem" starts a comment only as a word of its own
       "argument 1:7: warning: \"remove\" is no token and is skipped\n"
       "A0 D0 remove\n"
       "      ^\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(scanned(c.text), c.out);
  }
}

}  // namespace
