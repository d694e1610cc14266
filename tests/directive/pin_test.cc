// pin_test.cc - pins as directives write them, and the active-low marks of a signal.
#include "directive/pin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace {

TEST(Pin, ReadAsFusemillOrASchematicWritesThem) {
  struct Case {
    const char* text;
    bool read;
    bool data;
    unsigned bit;
    const char* written;  // as operator<< writes it back
  } cases[] = {
      {"A0", true, false, 0, "A0"},
      {"A9", true, false, 9, "A9"},
      {"Ad", true, false, 13, "Ad"},     // fusemill's lowercase digit
      {"AD", true, false, 13, "Ad"},     // and its uppercase one
      {"A13", true, false, 13, "Ad"},    // a schematic's decimal
      {"A10", true, false, 10, "Aa"},
      {"A15", true, false, 15, "Af"},
      {"A1", true, false, 1, "A1"},
      {"D0", true, true, 0, "D0"},
      {"D7", true, true, 7, "D7"},
      {"D8", false, false, 0, nullptr},  // eight data bits
      {"Da", false, false, 0, nullptr},
      {"D10", false, false, 0, nullptr},
      {"A16", false, false, 0, nullptr},  // sixteen address lines
      {"A20", false, false, 0, nullptr},
      {"Ag", false, false, 0, nullptr},
      {"a0", false, false, 0, nullptr},   // fusemill skips a lowercase "a"
      {"d0", false, false, 0, nullptr},
      {"A", false, false, 0, nullptr},
      {"A100", false, false, 0, nullptr},
      {"B0", false, false, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Pin pin;
    pin.bit = 99;
    ASSERT_EQ(read_pin(c.text, std::strlen(c.text), pin), c.read);
    if (!c.read) {
      EXPECT_EQ(pin.bit, 99u);  // left as it was
      continue;
    }
    EXPECT_EQ(pin.data, c.data);
    EXPECT_EQ(pin.bit, c.bit);
    std::ostringstream out;
    out << pin;
    EXPECT_EQ(out.str(), c.written);
  }
  Pin pin;
  ASSERT_TRUE(read_pin("A12", 2, pin));  // only the length given counts
  EXPECT_EQ(pin.bit, 1u);
  EXPECT_FALSE(read_pin(nullptr, 2, pin));
}

TEST(Pin, ActiveLowMarks) {
  struct Case {
    const char* signal;
    bool low;
  } cases[] = {
      {"/RAM_CS", true},   // leading slash
      {"!OE", true},       // leading bang
      {"nRAM", true},      // n before an uppercase letter
      {"nram", false},     // not before a lowercase one
      {"n", false},
      {"CS#", true},       // trailing hash
      {"WE*", true},       // trailing star
      {"RAM_n", true},     // trailing _n
      {"RAM_L", true},     // trailing _L
      {"RAM_N", false},    // only the forms listed
      {"_L", false},       // a mark alone names nothing
      {"RAM_CS", false},
      {"IO", false},
      {"A3", false},       // a signal may spell a pin
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signal);
    EXPECT_EQ(is_active_low(c.signal), c.low);
  }
  EXPECT_FALSE(is_active_low(nullptr));
}

}  // namespace
