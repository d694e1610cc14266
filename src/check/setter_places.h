// setter_places.h - the strings that set each data bit, by their places, as findings name them.
#ifndef FUSEMILL_CHECK_SETTER_PLACES_H
#define FUSEMILL_CHECK_SETTER_PLACES_H

#include <string>

#include "check/design.h"

/// For each data bit, the strings that set it, by their places
/// ("t.xcl:3, argument 5"): the first MAX_NAMED_SETTERS, then the number of
/// the others ("and 3 other strings"), so that a bit that many strings set
/// still gives a finding of its own size. "" for a bit that no string sets.
struct SetterPlaces {
  std::string bit[8];
  explicit SetterPlaces(const Design& design);
};

#endif
