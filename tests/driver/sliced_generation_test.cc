// sliced_generation_test.cc - the fast generation stage against the
// address-by-address one: same records, same console bytes, same failures.
#include "driver/image_generation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "driver/reference_generation.h"
#include "platform/parallel.h"
#include "reading/image_size.h"
#include "reading/row_ops.h"
#include "reading/rpn_texts.h"
#include "support/hex_digits.h"
#include "test_support.h"

namespace {

using rpn_texts::exactly;
using rpn_texts::expected_failure;
using rpn_texts::TextMaker;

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

}  // namespace
