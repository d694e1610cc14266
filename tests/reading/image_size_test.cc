// image_size_test.cc - the image size that the highest needle gives.
#include "reading/image_size.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "test_support.h"

namespace {

// Checks that find_image_size takes the highest address bit named in the whole list and returns
// two to the power of that bit plus one.
TEST(FindImageSize, TheHighestNeedleAnywhereDecides) {
  struct Case {
    std::vector<const char*> strings;
    // 0 when there is no needle. In A0DA5 the A is the digit of D, yet A5 counts too: bit 5 gives
    // 64.
    std::uint32_t size;
    const char* why;
  } cases[] = {
      {{"A0D0"}, 2, "bit 0"},
      {{"A3D0"}, 16, "bit 3"},
      {{"A4D0"}, 32, "bit 4"},
      {{"A0D0", "A9D1"}, 1024, "the second string holds the highest"},
      {{"AfD0"}, 65536, "lowercase needle for bit 15"},
      {{"AFD0"}, 0, "uppercase digits are no needles"},
      {{"A3D0", "AFD1"}, 16, "AF does not count"},
      {{"A0DA5"}, 64, "a needle where the A is another token's digit"},
      {{"xyz", "D0"}, 0, "no needle at all"},
      {{}, 0, "no strings"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.why);
    List<String> strings = string_list(c.strings);
    EXPECT_EQ(find_image_size(strings), c.size);
  }
}

}  // namespace
