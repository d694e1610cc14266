// option_clusters_test.cc - clusters of option letters split one argument a letter.
#include "cmdline/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmdline/command_line_fixture.h"

namespace {

// A cluster is taken apart from the left: in "-abc" with the set "a", a is in the set and becomes
// -a, b is not, so the remainder stays whole as -bc. The pieces are put behind the arguments
// already there, which is why p and q come before them.
TEST(SplitOptionLetters, OneArgumentPerLetter) {
  struct Case {
    std::vector<const char*> args;
    const char* letters;
    std::string result;
    const char* why;
  } cases[] = {
      {{"p", "-abc", "q"}, "abc", "p|q|-a|-b|-c|", "the split ones go to the end"},
      {{"-abx"}, "ab", "-a|-b|-x|", "the last letter needn't be in the set"},
      {{"-abc"}, "a", "-a|-bc|", "the rest is split only while its letter is in the set"},
      {{"-a"}, "a", "-a|", "a single letter stays"},
      {{"-"}, "a", "-|", "the option character alone"},
      {{"-ab#c d"}, "ab", "-a|-b|-#c d|", "nothing is cleaned: the comment stays"},
      {{"  -ab"}, "a", "-a|-b|", "the head is split, leading blanks dropped"},
      {{"-Ab"}, "a", "-Ab|", "letters are case-sensitive"},
      {{"-ab", "x"}, "", "-ab|x|", "an empty set"},
      {{"-ab", "x"}, nullptr, "-ab|x|", "a null set"},
      {{}, "a", "", "no arguments"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    CommandLine command_line(ALL_STEPS, '#', '-');
    fill(command_line, c.args);
    command_line.split_option_letters(c.letters);
    EXPECT_EQ(joined(command_line.args), c.result);
  }
}

// The pieces carry "/", and "-ab" is a plain argument here although both its letters are in the
// set. It comes first in the result because "/abc" leaves its place and returns as three arguments
// at the end.
TEST(SplitOptionLetters, UsesTheOptionCharacter) {
  CommandLine command_line(ALL_STEPS, '#', '/');
  fill(command_line, {"/abc", "-ab"});
  command_line.split_option_letters("abc");
  EXPECT_EQ(joined(command_line.args), "-ab|/a|/b|/c|");
}

}  // namespace
