// hex_digits_test.cc - the digit tables and the value of a digit character.
#include "support/hex_digits.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks hex_digit_value against both digit tables, then pins down what it returns for characters
// that are no hex digits. It reports no error for those, and a result from 0 to 15 does not prove
// a digit: ':' gives 10.
TEST(HexDigits, EachTableDigitHasItsOwnValue) {
  ASSERT_EQ(std::strlen(UPPER_HEX_DIGITS), 16u);
  ASSERT_EQ(std::strlen(LOWER_HEX_DIGITS), 16u);
  for (int value = 0; value < 16; ++value) {
    SCOPED_TRACE(value);
    EXPECT_EQ(hex_digit_value(UPPER_HEX_DIGITS[value]), value);
    EXPECT_EQ(hex_digit_value(LOWER_HEX_DIGITS[value]), value);
  }
}

TEST(HexDigits, EveryOtherCharacterHasAValueToo) {
  struct Case {
    char ch;
    int value;
    const char* why;
  } cases[] = {
      {'G', 16, "the first letter past F"},
      {'g', 16, "in lowercase"},
      {'Z', 35, "the last capital"},
      {'`', 41, "0x60, the byte below a, counts from A"},
      {'\x7F', 40, "the last byte below 0x80 counts from a"},
      {':', 10, "the byte after 9"},
      {'@', 16, "the byte below A counts from 0"},
      {'/', -1, "the byte below 0"},
      {'\0', -48, "NUL"},
      {'\x80', -176, "bytes from 0x80 up are negative"},
      {'\xFF', -49, "the last byte"},
  };
  // Letters count from their own 'A' or 'a' plus 10, so 'Z' is 0x5A - 0x41 + 10 = 35. The rest
  // count from '0', with the byte taken as signed: '\x80' is -128 - 48 = -176.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(hex_digit_value(c.ch), c.value);
  }
}

}  // namespace
