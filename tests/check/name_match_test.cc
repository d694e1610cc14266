// name_match_test.cc - a string that the next run would take for the output file.
#include "check/name_match.h"

#include <gtest/gtest.h>

#include "test_platform.h"

namespace {

const NameRules kPosix{false, false};
const NameRules kWindows{true, true};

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
      {"d\\A?", "d\\A0", true},        // "\" an ordinary byte: one component
      {"d\\A?", "d/A0", false},
      {"**?", "x", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " / " + c.name);
    EXPECT_EQ(name_matches(c.pattern, c.name, kPosix), c.matches);
  }
}

// Windows finds OUT.HEX for out.hex, and "\" separates there as "/" does.
TEST(NameMatch, WithoutCaseAndWithBackslashesUnderWindowsRules) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"OUT.HEX", "out.hex", true},       // no wildcard, case folded
      {"Out.hex", "OUT.HEX", true},
      {"OUT.HEX", "out.hexx", false},     // still the whole name
      {"out.he", "OUT.HEX", false},
      {"A?d*", "a1D1", true},              // wildcards, case folded
      {"*.HEX", "image.hex", true},
      {"*.HEX", ".hex", false},            // a leading dot only by a dot
      {"D\\OUT.HEX", "d/out.hex", true},   // either separator, case folded
      {"d/*.hex", "D\\x.HEX", true},
      {"d\\sub\\*.hex", "d/sub/x.hex", true},
      {"e\\*.hex", "d\\x.hex", false},
      {"*\\x.hex", "d\\x.hex", false},     // "*" in a directory is a plain byte
      {"x.hex", "d\\x.hex", false},
      {"OUT.H?X", "out.h\\x", false},      // "?" never takes a separator
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " / " + c.name);
    EXPECT_EQ(name_matches(c.pattern, c.name, kWindows), c.matches);
  }
}

// Without rules given, the matcher agrees with this platform's searches:
// Windows folds case and takes "\" for a separator, POSIX does neither.
TEST(NameMatch, ThePlatformsOwnRulesByDefault) {
  EXPECT_EQ(name_matches("OUT.HEX", "out.hex"), !CASE_SENSITIVE_NAMES);
  EXPECT_EQ(name_matches("d\\*.hex", "d/x.hex"), !CASE_SENSITIVE_NAMES);
  EXPECT_TRUE(name_matches("d/*.hex", "d/x.hex"));
}

}  // namespace
