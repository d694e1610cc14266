// name_match_test.cc - a string that the next run would take for the output file.
#include "check/name_match.h"

#include <gtest/gtest.h>

namespace {

TEST(NameMatch, WildcardsOfTheLastComponentOnly) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"A0D0", "A0D0", true},          // the same text
      {"A0D0", "a0d0", false},         // case counts
      {"A?D0", "A1D0", true},          // "?" is one byte
      {"A?D0", "AD0", false},          // and never none
      {"A*", "A0A1&D0", true},         // "*" takes any run
      {"*D0", "A0D0", true},
      {"A*D1", "A0D0", false},
      {"*", ".hex", false},            // a leading dot only by a dot
      {".*", ".hex", true},
      {"d/A?", "d/A0", true},          // the directory part equal
      {"e/A?", "d/A0", false},
      {"*/A0", "d/A0", false},         // "*" in a directory is a plain byte
      {"A0D0", "dir/A0D0", false},
      {"**?", "x", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " / " + c.name);
    EXPECT_EQ(name_matches(c.pattern, c.name), c.matches);
  }
}

}  // namespace
