// hex_digits_test.cc - the digit tables, the value of a digit, and numbers read and written.
#include "support/hex_digits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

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

TEST(HexDigits, OnlyDigitsHaveADigitsValue) {
  for (int byte = 0; byte < 256; ++byte) {
    const char ch = static_cast<char>(byte);
    SCOPED_TRACE(byte);
    const bool digit = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'F') ||
                       (byte >= 'a' && byte <= 'f');
    EXPECT_EQ(is_hex_digit(ch), digit);
    EXPECT_EQ(hex_digit(ch), digit ? hex_digit_value(ch) : -1);
  }
}

TEST(HexDigits, NumbersReadUpToTheFirstByteThatIsNoDigit) {
  struct Case {
    const char* text;
    unsigned most;
    unsigned count;
    std::uint32_t value;
    const char* why;
  } cases[] = {
      {"", 8, 0, 0, "an empty text"},
      {"g1", 8, 0, 0, "no digit first"},
      {"7fFf", 8, 4, 0x7FFF, "either case"},
      {"12:3", 8, 2, 0x12, "':' follows '9' and is no digit"},
      {"1@", 8, 1, 1, "'@' precedes 'A'"},
      {"ABCDEF0123", 8, 8, 0xABCDEF01, "eight digits at most"},
      {"FFFFFFFF", 8, 8, 0xFFFFFFFFu, "the largest, no overflow"},
      {"1234", 2, 2, 0x12, "a byte's two digits"},
      {"123456789", 12, 8, 0x12345678, "no more than eight, whatever is asked"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::uint32_t value = 99;
    EXPECT_EQ(read_hex_digits(c.text, c.most, value), c.count);
    EXPECT_EQ(value, c.value);
  }
}

TEST(HexDigits, NumbersWrittenWithAtLeastTheirWidth) {
  struct Case {
    std::uint64_t value;
    int width;
    HexCase letters;
    const char* text;
    const char* why;
  } cases[] = {
      {0, 1, HexCase::UPPER, "0", "zero has one digit"},
      {0, 0, HexCase::UPPER, "0", "even of width 0"},
      {0xAB, 4, HexCase::UPPER, "00AB", "zeros in front"},
      {0xAB, 4, HexCase::LOWER, "00ab", "the console's letters"},
      {0x12345, 4, HexCase::UPPER, "12345", "more digits where the value needs them"},
      {0xFFFFFFFFu, 2, HexCase::UPPER, "FFFFFFFF", "32 bits"},
      {0x100000000u, 4, HexCase::UPPER, "100000000", "one past 32 bits"},
      {~std::uint64_t{0}, 1, HexCase::LOWER, "ffffffffffffffff", "the largest"},
      {0x1, 20, HexCase::UPPER, "0000000000000001", "sixteen digits at most"},
      {0x1, -3, HexCase::UPPER, "1", "a negative width is none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    char text[24];
    std::memset(text, '#', sizeof text);
    char* end = put_hex(text, c.value, c.width, c.letters);
    EXPECT_EQ(std::string(text, static_cast<std::size_t>(end - text)), c.text);
    EXPECT_EQ(*end, '#');  // nothing written past the digits
    // The stream's own settings are neither used nor changed.
    std::ostringstream out;
    out << std::oct << std::showbase;
    put_hex(out, c.value, c.width, c.letters);
    out << 8;
    EXPECT_EQ(out.str(), std::string(c.text) + "010");
    EXPECT_EQ(hex_text(c.value, c.width, c.letters), c.text);
  }
}

}  // namespace
