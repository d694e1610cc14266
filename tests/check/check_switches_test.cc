// check_switches_test.cc - the checker's switches, and the -r range's text.
#include "check/check_switches.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(CheckSwitches, MapAndRangeAreTheCheckersOwn) {
  const char* argv[] = {"fusemill-check", "-mq", "-r0-ff", "A0D0", "-rx", "-vdump.hex", "-mi"};
  const CheckSwitches switches = read_check_switches(7, argv);
  EXPECT_TRUE(switches.memory_map);
  EXPECT_TRUE(switches.quiet);
  EXPECT_FALSE(switches.truth_table);
  ASSERT_EQ(switches.ranges.count(), 2u);
  EXPECT_STREQ(switches.ranges.head()->element.text(), "0-ff");
  EXPECT_STREQ(switches.ranges.head()->next->element.text(), "x");
  ASSERT_EQ(switches.readbacks.count(), 1u);
  EXPECT_FALSE(is_check_switch("-mi"));  // fusemill's unrecognised option
}

TEST(CheckSwitches, AddressRangesRead) {
  struct Case {
    const char* text;
    bool read;
    std::uint32_t first, last;
  } cases[] = {
      {"0000-7FFF", true, 0, 0x7FFF},
      {"8000-ffff", true, 0x8000, 0xFFFF},  // either case
      {"0-0", true, 0, 0},                   // one address
      {"1-FFFFFFFF", true, 1, 0xFFFFFFFFu},  // eight digits at most
      {"10-F", false, 0, 0},                 // from above to
      {"0-100000000", false, 0, 0},          // nine digits
      {"-FF", false, 0, 0},
      {"0-", false, 0, 0},
      {"00FF", false, 0, 0},      // one address, no dash
      {"0-FF-1", false, 0, 0},    // a second dash is no digit
      {"0x10-0x20", false, 0, 0}, // no prefix
      {" 0-1", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    AddressRange range;
    range.first = 7;
    range.last = 9;
    EXPECT_EQ(read_address_range(c.text, range), c.read);
    EXPECT_EQ(range.first, c.read ? c.first : 7u);
    EXPECT_EQ(range.last, c.read ? c.last : 9u);
  }
  AddressRange range;
  EXPECT_FALSE(read_address_range(nullptr, range));
}

}  // namespace
