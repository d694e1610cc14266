// command_line_test.cc - the option queries and the plain strings.
#include "cmdline/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cmdline/command_line_fixture.h"
#include "test_support.h"

namespace {

struct Query {
  std::vector<const char*> args;
  std::string result;  // elements each followed by "|"; a null String is "<null>"
};

TEST(CommandLine, AddArgumentsKeepsEveryTextInOrder) {
  CommandLine command_line(ALL_STEPS, '#', '-');
  const char* texts[] = {"a", nullptr, "", " b "};
  command_line.add_arguments(texts, 4);
  command_line.add_arguments(nullptr, 3);
  command_line.add_arguments(texts, 0);
  EXPECT_EQ(joined(command_line.args), "a|| b |");  // the null entry is skipped
}

TEST(CommandLine, AddArgumentsKeepsMoreThan65535) {
  std::vector<const char*> texts(70000, "A0D0");
  CommandLine command_line(ALL_STEPS, '#', '-');
  command_line.add_arguments(texts.data(), texts.size());
  EXPECT_EQ(command_line.args.count(), 70000u);
}

TEST(CommandLine, OptionValue) {
  const Query cases[] = {
      {{"-iout.hex"}, "out.hex"},
      {{"-i  out.hex"}, "out.hex"},          // the gap after the letter is closed
      {{"-i", "out.hex"}, ""},               // the value never comes from the next argument
      {{"-ia.hex", "-ib.hex"}, "a.hex"},     // the first one counts
      {{"-i"}, ""},
      {{"A0D0", "-xfile"}, "<null>"},
      {{"-ifile.hex # output"}, "file.hex"},
      {{"-i # output"}, ""},
      {{"  -i\tname\t "}, "name"},
      {{"-I out.hex"}, "<null>"},           // letters are case-sensitive
      {{"-i#"}, ""},
  };
  for (const Query& c : cases) {
    SCOPED_TRACE(c.args[0]);
    CommandLine command_line(ALL_STEPS, '#', '-');
    fill(command_line, c.args);
    String value = command_line.option_value("i");
    EXPECT_EQ(value.is_null() ? std::string("<null>") : std::string(value.text()), c.result);
  }
}

TEST(CountOptions, CountsEveryMatchingOption) {
  struct Case {
    std::vector<const char*> args;
    const char* letters;
    std::size_t count;
    const char* why;
  } cases[] = {
      {{"-x", "-xa.rsp", "-iout.hex"}, "x", 2, "with and without a value"},
      {{"-x", "-xa.rsp", "-iout.hex"}, "xi", 3, "two letters"},
      {{"-x", "-xa.rsp", "-iout.hex"}, "", 0, "an empty set"},
      {{"-x", "-xa.rsp", "-iout.hex"}, nullptr, 0, "a null set"},
      {{"  -x # note", "x", "-X", "-"}, "x", 1, "after blanks; plain x and -X are no options"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    CommandLine command_line(ALL_STEPS, '#', '-');
    fill(command_line, c.args);
    EXPECT_EQ(command_line.count_options(c.letters), c.count);
  }
}

TEST(CountOptions, DoesNotWrapPast65535) {
  std::vector<const char*> texts(70000, "-xa");
  CommandLine command_line(ALL_STEPS, '#', '-');
  fill(command_line, texts);
  EXPECT_EQ(command_line.count_options("x"), 70000u);
}

TEST(CommandLine, OptionValuesAndNullOrEmptyLetterSets) {
  CommandLine command_line(ALL_STEPS, '#', '-');
  fill(command_line, {"  -x", "-xa.rsp", "-iout", "-x # c"});
  EXPECT_EQ(joined(command_line.option_values("x")), "|a.rsp||");
  EXPECT_EQ(joined(command_line.option_values("xi")), "|a.rsp|out||");
  EXPECT_TRUE(command_line.option_values("").is_empty());
  EXPECT_TRUE(command_line.option_values(nullptr).is_empty());
  EXPECT_TRUE(command_line.option_value("").is_null());
  EXPECT_TRUE(command_line.option_value(nullptr).is_null());
  EXPECT_EQ(command_line.args.cursor(), nullptr);  // the walk ends past the last
}

TEST(CommandLine, CleaningFollowsTheFlags) {
  CommandLine none(0, '#', '-');
  fill(none, {"-i  out.hex # c  "});
  EXPECT_STREQ(none.option_value("i").text(), "  out.hex # c  ");

  CommandLine gap_only(CLOSE_VALUE_GAP, '#', '-');
  fill(gap_only, {"-i  out.hex#c", "  A0 #x  "});
  EXPECT_STREQ(gap_only.option_value("i").text(), "out.hex#c");
  EXPECT_EQ(joined(gap_only.plain_strings("s", "i")), "  A0 #x  |");
}

TEST(CommandLine, UnrecognisedOptions) {
  const Query cases[] = {
      {{"-I out.hex"}, "-I out.hex|"},
      {{" -q # note"}, "-q # note|"},          // leading blanks dropped, rest kept
      {{"-s A0", "-iok", "-xok", "A0"}, "-s A0|"},
      {{"-"}, "-|"},                          // no letter at all is no letter we know
      {{"  -  "}, "-  |"},
      {{"A-q", "#-q"}, ""},                   // only the head's first character counts
  };
  for (const Query& c : cases) {
    SCOPED_TRACE(c.args[0]);
    CommandLine command_line(ALL_STEPS, '#', '-');
    fill(command_line, c.args);
    EXPECT_EQ(joined(command_line.unrecognised_options("ix")), c.result);
  }
  CommandLine command_line(ALL_STEPS, '#', '-');
  fill(command_line, {"-iout", "-q"});
  EXPECT_EQ(joined(command_line.unrecognised_options("")), "-iout|-q|");
  EXPECT_TRUE(command_line.unrecognised_options(nullptr).is_empty());
}

TEST(CommandLine, PlainStrings) {
  // In a directory of its own: the existence test would take a file out.hex
  // or A0D0 in the working directory for a file argument.
  TempDir dir;
  const InDirectory here(dir.path());
  const Query cases[] = {
      {{"A0 A1 & D0 # and"}, "A0 A1 & D0|"},
      {{"# note"}, ""},
      {{"-x", "-iout.hex"}, ""},
      {{"-s A0"}, " A0|"},                  // explicit strings stay uncleaned
      {{"-s"}, "|"},                        // even when empty
      {{"-i", "out.hex"}, "out.hex|"},
      {{"", "   ", "\t\r\n"}, ""},
      {{"  A0D0  ", "-qA1D1"}, "A0D0|-qA1D1|"},  // an unknown option is a plain argument
  };
  for (const Query& c : cases) {
    SCOPED_TRACE(c.args[0]);
    CommandLine command_line(ALL_STEPS, '#', '-');
    fill(command_line, c.args);
    EXPECT_EQ(joined(command_line.plain_strings("s", "ix")), c.result);
  }
  CommandLine command_line(ALL_STEPS, '#', '-');
  fill(command_line, {"A0D0"});
  EXPECT_TRUE(command_line.plain_strings("s", nullptr).is_empty());
  EXPECT_EQ(joined(command_line.plain_strings(nullptr, "")), "A0D0|");
}

TEST(CommandLine, PlainStringsLeaveOutNamesOfExistingFiles) {
  TempDir dir;
  dir.write("A0D0", "");
  dir.write("x[1].hex", "");
  std::filesystem::create_directory(dir.file("A1D1"));
  const std::string file = dir.file("A0D0");
  const std::string directory = dir.file("A1D1");
  const std::string bracket = dir.file("x[1].hex");
  const std::string pattern = dir.file("A0*");
  const std::string no_match = dir.file("Z*");
  CommandLine command_line(ALL_STEPS, '#', '-');
  fill(command_line, {file.c_str(), directory.c_str(), bracket.c_str(), pattern.c_str(),
                      no_match.c_str(), "/dev/null"});
  // A directory is no file; a pattern that matches a file is a file name.
  EXPECT_EQ(joined(command_line.plain_strings("s", "ix")), directory + "|" + no_match + "|");
}

}  // namespace
