// sliced_eval_test.cc - the fast generation stage against the
// address-by-address one: same records, same console bytes, same failures.
#include "driver/sliced_eval.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iomanip>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "driver/eval_stack.h"
#include "driver/image_generation.h"
#include "driver/reference_generation.h"
#include "driver/row_ops.h"
#include "platform/parallel.h"
#include "support/hex_digits.h"
#include "test_support.h"

namespace {

// Digits an "A" or "D" may take: the plain ones, uppercase, the first ones
// that select no bit, the blank, token characters and bytes from 0x80 up.
const char ODD_DIGITS[] = {'A', 'B', 'C', 'D', 'E', 'F', 'g', 'G', 'z', 'Z', ' ', '&', '|',
                           '!', '#', '~', '@', ':', 'w', 'W', '\x7f', '\x80', '\xc5', '\xff'};
// Characters that are no tokens and are skipped.
const char JUNK[] = {' ', 'x', 'a', 'd', '0', '7', '#', '\t', '\xa0', 'S'};

class TextMaker {
 public:
  explicit TextMaker(std::uint32_t seed) : random_(seed) {}

  unsigned below(unsigned n) { return static_cast<unsigned>(random_() % n); }

  char address_digit(unsigned bits) {
    if (below(6) == 0) return ODD_DIGITS[below(sizeof ODD_DIGITS)];
    return LOWER_HEX_DIGITS[below(bits)];
  }

  char data_digit() {
    const unsigned pick = below(10);
    if (pick < 8) return static_cast<char>('0' + pick);
    return pick == 8 ? '8' : ODD_DIGITS[below(sizeof ODD_DIGITS)];
  }

  void junk(std::string& text) {
    while (below(5) == 0) text += JUNK[below(sizeof JUNK)];
  }

  // A text whose stack never overflows or underflows and ends empty, over
  // the address bits 0 to bits - 1 (with odd digits mixed in).
  std::string sound(unsigned bits) {
    std::string text;
    unsigned depth = 0;
    const unsigned tokens = 1 + below(60);
    for (unsigned t = 0; t < tokens || depth > 0; ++t) {
      junk(text);
      const unsigned pick = below(20);
      if (depth == 0 || (pick < 8 && depth < EvalStack::CAPACITY && t < tokens)) {
        text += 'A';
        text += address_digit(bits);
        ++depth;
      } else if (depth >= 2 && pick < 15) {
        text += below(2) ? '&' : '|';
        --depth;
      } else if (pick < 17) {
        text += '!';
      } else {
        text += 'D';
        text += data_digit();
        --depth;
      }
    }
    junk(text);
    // "D" as the last character takes the NUL as its digit and pops.
    if (below(8) == 0) text.insert(0, "A0") += 'D';
    return text;
  }

  // Any text: tokens without regard to the stack, maybe after a run of
  // pushes that nearly fills it, and maybe with a trailing "A".
  std::string any(unsigned bits) {
    std::string text;
    if (below(6) == 0) {
      for (unsigned k = 0; k < 15; ++k) text += std::string("A") + address_digit(bits);
    }
    const unsigned tokens = below(30);
    for (unsigned t = 0; t < tokens; ++t) {
      junk(text);
      switch (below(6)) {
        case 0:
        case 1:
          text += 'A';
          text += address_digit(bits);
          break;
        case 2:
          text += 'D';
          text += data_digit();
          break;
        default:
          text += "&|!"[below(3)];
      }
    }
    if (below(6) == 0) text += 'A';
    return text;
  }

  std::vector<std::string> sound_list(unsigned bits) {
    std::vector<std::string> texts;
    const unsigned count = 1 + below(10);
    for (unsigned k = 0; k < count; ++k) texts.push_back(sound(bits));
    // The highest needle fixes the image size.
    texts[below(count)] += std::string(" A") + LOWER_HEX_DIGITS[bits - 1] + "!D9";
    return texts;
  }

 private:
  std::mt19937 random_;
};

// The failure EvalStack raises for a text, found by a walk of this test's
// own: only the entry count matters.
std::string expected_failure(const std::string& text) {
  unsigned depth = 0;
  for (std::size_t p = 0; p < text.size(); ++p) {
    const char ch = text[p];
    const bool pushes = ch == 'A';
    const unsigned pops = ch == 'D' || ch == '!' ? 1 : ch == '&' || ch == '|' ? 2 : 0;
    if (ch == 'A' || ch == 'D') ++p;  // the digit
    if (depth < pops) return "\nstack underflow error\n";
    depth -= pops;
    if (pushes || ch == '!' || ch == '&' || ch == '|') {
      if (depth == EvalStack::CAPACITY) return "\nstack overflow error\n";
      ++depth;
    }
  }
  return depth == 0 ? "" : "\nstack residue error\n";
}

StackFault fault_of(const std::string& message) {
  if (message.empty()) return STACK_SOUND;
  if (message == "\nstack overflow error\n") return STACK_OVERFLOW;
  if (message == "\nstack underflow error\n") return STACK_UNDERFLOW;
  return STACK_RESIDUE;
}

// The text as an extended regular expression matching exactly itself.
std::string exactly(const std::string& text) {
  std::string pattern = "^";
  for (char ch : text) {
    if (std::strchr(".[]()*+?{}|^$\\", ch)) pattern += '\\';
    pattern += ch;
  }
  return pattern + "$";
}

// Runs a generation stage with the console caught in a string.
template <class Stage>
std::string run_stage(Stage stage, List<String>& strings, std::uint32_t size,
                      List<HexRecord>& records) {
  ConsoleCapture caught;
  stage(strings, size, records);
  return caught.text();
}

void expect_same_records(const List<HexRecord>& expected, const List<HexRecord>& actual) {
  const ListNode<HexRecord>* e = expected.head();
  const ListNode<HexRecord>* a = actual.head();
  for (; e && a; e = e->next, a = a->next) {
    ASSERT_EQ(e->element.address, a->element.address);
    ASSERT_EQ(e->element.length, a->element.length);
    ASSERT_EQ(e->element.type, a->element.type);
    ASSERT_EQ(e->element.checksum, a->element.checksum);
    ASSERT_EQ(e->element.data == nullptr, a->element.data == nullptr);
    if (e->element.data) {
      ASSERT_EQ(0, std::memcmp(e->element.data, a->element.data, e->element.length))
          << "record at " << e->element.address;
    }
  }
  EXPECT_EQ(e, nullptr) << "records missing";
  EXPECT_EQ(a, nullptr) << "records too many";
}

// Both stages on the strings: the same records and the same console bytes,
// progress lines included.
void expect_same_stage(List<String>& strings, std::uint32_t size) {
  List<HexRecord> expected;
  List<HexRecord> actual;
  const std::string expected_console = run_stage(reference_generate_image, strings, size, expected);
  const std::string actual_console = run_stage(generate_image, strings, size, actual);
  EXPECT_EQ(expected_console, actual_console);
  expect_same_records(expected, actual);
}

// The row loops this processor can run: the portable ones, and the vector
// ones where it has them. Each test over them leaves the automatic choice.
std::vector<bool> row_loop_kinds() {
  std::vector<bool> kinds{false};
  if (use_vector_row_ops(true)) kinds.push_back(true);
  return kinds;
}

void restore_row_loops() {
  if (!use_vector_row_ops(true)) use_vector_row_ops(false);
}

// Random sound strings on images of 2 to 65536 bytes, with each set of row
// loops.
TEST(SlicedGeneration, MatchesAddressByAddressOnRandomStrings) {
  for (bool vector : row_loop_kinds()) {
    SCOPED_TRACE(vector ? "vector loops" : "portable loops");
    ASSERT_TRUE(use_vector_row_ops(vector));
    TextMaker maker(20261222);
    for (unsigned round = 0; round < 3; ++round) {
      for (unsigned bits = 1; bits <= 16; ++bits) {
        List<String> strings = string_list(maker.sound_list(bits));
        SCOPED_TRACE("bits " + std::to_string(bits) + ", round " + std::to_string(round));
        const std::uint32_t size = find_image_size(strings);
        ASSERT_EQ(size, std::uint32_t{1} << bits);
        expect_same_stage(strings, size);
      }
    }
  }
  restore_row_loops();
}

// Enough long strings on a 64 KiB image that the blocks are spread over
// threads wherever there are several processors: the same records and
// console bytes as one string after the other at every address.
TEST(SlicedGeneration, MatchesAddressByAddressWhenSpreadOverThreads) {
  if (usable_processors() < 2) GTEST_SKIP() << "one processor: no threads to spread over";
  TextMaker maker(31);
  std::vector<std::string> texts;
  for (unsigned k = 0; k < 16; ++k) {
    std::string text;
    while (text.size() < 200) text += maker.sound(16) + " ";
    texts.push_back(text);
  }
  texts[5] += " Af!D9";  // the highest needle
  List<String> strings = string_list(texts);
  ASSERT_EQ(find_image_size(strings), 65536u);
  expect_same_stage(strings, 65536);
}

// Hand-picked texts around the odd corners, each on a 64 KiB image.
TEST(SlicedGeneration, MatchesAddressByAddressOnOddTexts) {
  const char* const texts[] = {
      "AfD0",               // bit 15: the sign-widened mask tests bit 15 alone
      "AFD1 AfA0&D2",       // uppercase F is bit 15 too
      "AgD3 AG!D4",         // index 16 selects no bit: pushes 0
      "A D5 A&D6",          // a blank and "&" as digits: no bit
      "A0D8 A1D9 A2DF",     // data indices 8 and up set nothing
      "A0A1&A2|!D7",        // a plain expression
      "A3 x y z ! D0",      // skipped characters between tokens
      "A\xff!D1 A\x80!D2",  // bytes from 0x80 up: values 207 and 80, no bit
      "AeAd&Ac&Ab&Aa&A9&A8&A7&A6&A5&A4&A3&A2&A1&A0&D3",
      "A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0&&&&&&&&&&&&&&&D4",  // sixteen entries
      "A0D",                // "D" last: pops with the NUL digit, sets nothing
      "A7!!!D5 AbAb|Ab&D6",
      "AfAe!&AdAc!|!&D0",   // bits that are constant within a block, negated
      "A0!A1!&D1 A0!A1!|D2",  // both operands negated
      "Af!D3 Ae!!D4 Ag!D5",  // negated constants stored
      "AgA0|D6 Ag!A0&D7 A0Ag!|D0 A1Ag&D1",  // a constant on either side
      "A0A1&A2A3|&!A4!A5|A6!&|D2",  // results taken over, negated, combined
      "A6A2&DDA!A@&A0AeA7||D!D0",  // a result taken by a D of no bit, its entry reused
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    List<String> strings = string_list({text, "AfA0|!D7"});
    expect_same_stage(strings, 65536);
  }
}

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

// Lists with failing strings: both stages print the same bytes up to the
// progress line of address 0, then the first failing string's message, and
// end with exit code 1.
TEST(SlicedGenerationDeathTest, FailsAsAddressByAddress) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TextMaker maker(5);
  for (unsigned round = 0; round < 12; ++round) {
    const unsigned bits = 1 + maker.below(16);
    std::vector<std::string> texts = maker.sound_list(bits);
    std::string first_failure;
    for (unsigned k = 0; k < 2 + maker.below(3); ++k) {
      std::string text = maker.any(bits);
      while (expected_failure(text).empty()) text = maker.any(bits);
      texts.insert(texts.begin() + maker.below(static_cast<unsigned>(texts.size()) + 1), text);
    }
    for (const std::string& text : texts) {
      first_failure = expected_failure(text);
      if (!first_failure.empty()) break;
    }
    List<String> strings = string_list(texts);
    const std::uint32_t size = find_image_size(strings);
    ASSERT_EQ(size, std::uint32_t{1} << bits);
    std::ostringstream head;
    head << "Maximum address = " << std::hex << std::setfill('0') << std::setw(4) << size - 1
         << "\nRPN strings : \n    ";
    for (const std::string& text : texts) head << text << "\n    ";
    head << "\n\raddress = 0000" << first_failure;
    SCOPED_TRACE(head.str());
    EXPECT_EXIT(
        {
          console_to_stderr();
          List<HexRecord> records;
          reference_generate_image(strings, size, records);
          exit(0);
        },
        testing::ExitedWithCode(1), exactly(head.str()));
    EXPECT_EXIT(
        {
          console_to_stderr();
          List<HexRecord> records;
          generate_image(strings, size, records);
          exit(0);
        },
        testing::ExitedWithCode(1), exactly(head.str()));
  }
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
