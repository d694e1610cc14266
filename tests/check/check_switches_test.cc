// check_switches_test.cc - the checker's switches.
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

}  // namespace
