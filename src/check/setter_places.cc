// setter_places.cc - the places of the strings that set each data bit, capped.
#include "check/setter_places.h"

#include "check/image_compare.h"

// Builds the eight texts in one walk over the design's strings, in list order, adding a string's
// place to every bit in its `sets` mask. Strings past the cap are only counted, and their number
// is appended after the walk, once it is final.
SetterPlaces::SetterPlaces(const Design& design) {
  std::size_t named[8] = {};
  std::size_t others[8] = {};
  for (ListNode<DesignString>* node = design.strings.head(); node; node = node->next) {
    const DesignString& string = node->element;
    for (unsigned d = 0; d < 8; ++d) {
      if (!(string.sets & (1u << d))) continue;
      if (named[d] == MAX_NAMED_SETTERS) {
        ++others[d];
        continue;
      }
      if (named[d]++ > 0) bit[d] += ", ";
      bit[d] += string_place(string.origin, string.offset);
    }
  }
  for (unsigned d = 0; d < 8; ++d) {
    if (others[d] == 0) continue;
    bit[d] += " and " + std::to_string(others[d]) +
              (others[d] == 1 ? " other string" : " other strings");
  }
}
