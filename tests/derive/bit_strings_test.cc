// bit_strings_test.cc - covers written as RPN strings: the exact text of
// each form, lines split at 255 characters, factoring and the stack bound.
#include "derive/bit_strings.h"

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "reading/image_blocks.h"

namespace {

// Checks the text that write_bit makes of a cover for one data bit, and what that text means when
// fusemill runs it. The tests build covers with cover_of, then compare the strings and equation
// exactly through joined, or run the strings with evaluate_strings and compare the resulting bits.
// Exact text pins the forms of small covers. Evaluation is used where the layout may vary but the
// function may not.
Cover cover_of(std::initializer_list<Cube> cubes) {
  Cover cover;
  for (const Cube& cube : cubes) cover.append(cube);
  return cover;
}

std::string joined(const BitStrings& bit) {
  std::string text;
  for (ListNode<String>* node = bit.strings.head(); node; node = node->next)
    text += std::string(node->element.text()) + "\n";
  return text;
}

// The bit's value at every address of 2^inputs as fusemill evaluates its strings.
std::uint64_t evaluated(const BitStrings& bit, unsigned inputs, unsigned d) {
  std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[65536]());
  std::size_t failed = 0;
  // EXPECT and not ASSERT: an ASSERT returns without a value, which this non-void function can't
  // do.
  EXPECT_EQ(evaluate_strings(bit.strings, std::uint32_t{1} << inputs, bytes.get(), failed),
            STACK_SOUND);
  std::uint64_t values = 0;
  // Address a lands in bit a of the result, so the loop stops at 64 addresses: a wider shift would
  // be undefined.
  for (std::uint32_t a = 0; a < (std::uint32_t{1} << inputs) && a < 64; ++a)
    values |= std::uint64_t{(bytes[a] >> d) & 1u} << a;
  return values;
}

TEST(BitStrings, EachFormHasItsExactText) {
  // A Cube is a value and a mask of the lines it tests: Cube(0x4, 0x5) tests A2 and A0 and wants 1
  // and 0, hence A2 & !A0. With an empty mask it is true everywhere.
  const struct {
    const char* why;
    Cover cover;
    bool inverted;
    const char* strings;
    const char* equation;
  } cases[] = {
      {"empty cover: 0 everywhere, no string", cover_of({}), false, "", "0"},
      {"a true term: written plainly on the top line", cover_of({Cube(0, 0)}), false,
       "A3A3!|D2\n", "1"},
      {"an empty cover of 0s: 1 everywhere", cover_of({}), true, "A3A3!|D2\n", "1"},
      {"a true cover of 0s: 0 everywhere", cover_of({Cube(0, 0)}), true, "", "0"},
      {"one term, highest line first, negations after their line",
       cover_of({Cube(0x4, 0x5)}), false, "A2A0!&D2\n", "A2 & !A0"},
      {"the inverted cover under one !", cover_of({Cube(0xC, 0xC)}), true, "A3A2&!D2\n",
       "!(A3 & A2)"},
      {"a sum, in the written order: negated line first", cover_of({Cube(0x8, 0x8), Cube(0, 0x8 | 0x1)}),
       false, "A3!A0!&A3|D2\n", "!A3 & !A0 | A3"},
      {"a common part written once in front of the sum",
       cover_of({Cube(0x0, 0xE), Cube(0x1, 0xD)}), false, "A3!A2!&A1!A0|&D2\n",
       "!A3 & !A2 & (!A1 | A0)"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.why);
    BitStrings bit;
    // Each row is written for D2 with A3 as the top line, which is why the constant 1 reads
    // A3A3!|D2.
    write_bit(row.cover, row.inverted, 2, 3, true, bit);
    EXPECT_EQ(joined(bit), row.strings);
    EXPECT_EQ(bit.equation, row.equation);
    EXPECT_TRUE(bit.fits);
    // The length leaves out line ends, and joined adds one per string: "A2A0!&D2\n" is 9
    // characters with 1 string, so 8.
    EXPECT_EQ(bit.length, std::string(row.strings).size() - bit.strings.count());
  }
}

TEST(BitStrings, FactoringIsShorterAndMeansTheSame) {
  // Eight terms that share !A3 & !A2: the prefix once, not eight times.
  Cover cover;
  for (unsigned low = 0; low < 4; ++low) cover.append(Cube(static_cast<std::uint16_t>(low), 0xF));
  cover.append(Cube(0xF, 0xF));
  BitStrings factored;
  BitStrings plain;
  write_bit(cover, false, 0, 3, true, factored);
  write_bit(cover, false, 0, 3, false, plain);
  EXPECT_LT(factored.length, plain.length);
  EXPECT_EQ(factored.cubes, plain.cubes);
  // A shorter text could also come from a lost term, so both forms must give the same values.
  EXPECT_EQ(evaluated(factored, 4, 0), evaluated(plain, 4, 0));
  // Bits 0 to 3 are the minterms of the loop and bit 15 is Cube(0xF, 0xF): 0x000F | 0x8000.
  EXPECT_EQ(evaluated(plain, 4, 0), 0x800Fu);
}

TEST(BitStrings, ALongSumIsSplitIntoLinesOfTheBitAndAnInvertedOneDoesNotFit) {
  // All 256 minterms of parity over A0..A7 that are odd: no term shares
  // enough to be factored into one line.
  Cover cover;
  for (unsigned a = 0; a < 256; ++a) {
    if (__builtin_popcount(a) % 2) cover.append(Cube(static_cast<std::uint16_t>(a), 0xFF));
  }
  BitStrings on;
  write_bit(cover, false, 5, 7, true, on);
  EXPECT_GT(on.strings.count(), 1u);
  for (ListNode<String>* node = on.strings.head(); node; node = node->next) {
    const std::string text = node->element.text();
    EXPECT_LE(text.size(), LINE_CAPACITY);
    // Every line must name the bit itself, since each is a string of its own and their results are
    // ORed into D5.
    EXPECT_EQ(text.substr(text.size() - 2), "D5");
  }
  std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[256]());
  std::size_t failed = 0;
  ASSERT_EQ(evaluate_strings(on.strings, 256, bytes.get(), failed), STACK_SOUND);
  for (unsigned a = 0; a < 256; ++a) EXPECT_EQ(bytes[a] >> 5 & 1, __builtin_popcount(a) % 2) << a;
  BitStrings off;
  write_bit(cover, true, 5, 7, true, off);
  // A sum can be split over lines that are ORed, but one ! over the whole sum can't: !(x | y) is
  // not !x | !y. An inverted cover too long for one line is therefore reported through fits.
  EXPECT_FALSE(off.fits);
}

TEST(BitStrings, TheSameCoverInAnyOrderGivesTheSameStrings) {
  const Cover forward = cover_of({Cube(0x1, 0x3), Cube(0x8, 0xC), Cube(0x6, 0x7)});
  const Cover backward = cover_of({Cube(0x6, 0x7), Cube(0x8, 0xC), Cube(0x1, 0x3)});
  BitStrings a;
  BitStrings b;
  write_bit(forward, false, 1, 3, true, a);
  write_bit(backward, false, 1, 3, true, b);
  EXPECT_EQ(joined(a), joined(b));
  EXPECT_EQ(a.equation, b.equation);
}

}  // namespace
