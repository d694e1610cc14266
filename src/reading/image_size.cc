// image_size.cc - the highest needle of the strings, and the size it gives.
#include "reading/image_size.h"

#include <cstring>

namespace {

// Searches from the highest address bit down, so the first needle found settles the size.
const char* const NEEDLES[16] = {"A0", "A1", "A2", "A3", "A4", "A5", "A6", "A7",
                                 "A8", "A9", "Aa", "Ab", "Ac", "Ad", "Ae", "Af"};

bool any_holds(List<String>& strings, const char* needle) {
  // Moves the list's own cursor, which stays on the matching string.
  for (strings.rewind(); strings.cursor(); strings.advance()) {
    const char* text = strings.current().text();
    if (text && std::strstr(text, needle)) return true;
  }
  return false;
}

}  // namespace

std::uint32_t find_image_size(List<String>& strings) {
  for (int bit = 15; bit >= 0; --bit) {
    // "A3" gives 2 << 3 = 16, room for addresses 0 to 15.
    if (any_holds(strings, NEEDLES[bit])) return std::uint32_t{2} << bit;
  }
  return 0;
}
