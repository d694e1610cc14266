// response_file_test.cc - expanding -x options into the arguments.
#include "cmdline/command_line.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cmdline/command_line_fixture.h"
#include "test_support.h"

namespace {

// Runs the expansion in the directory, with the given arguments.
struct Expansion {
  std::string args;     // every argument afterwards, each followed by "|"
  std::string missing;  // the names reported
};

// Both lists are turned into plain strings before the command line and the directory change end,
// so the result can be compared after either is gone. A null default_name is passed on as it is.
Expansion expand(const TempDir& dir, std::vector<const char*> args,
                 const char* default_name = "fusemill.xcl") {
  // Has to come before the expansion: names such as a.rsp are given without a directory and are
  // looked up in the current one.
  const InDirectory here(dir.path());
  CommandLine command_line(ALL_STEPS, '#', '-');
  command_line.add_arguments(args.data(), args.size());
  List<String> missing = command_line.expand_response_files(default_name, "x");
  return {joined(command_line.args), joined(missing)};
}

// The two empty arguments at the end have different sources: one is the empty line, the other is
// what follows the last line feed, which is nothing but still counts.
TEST(ResponseFiles, LinesBecomeArgumentsAfterTheCommandLine) {
  TempDir dir;
  dir.write("a.rsp", "A0 A1 & D0\n-iout.hex\n\n");
  Expansion result = expand(dir, {"-xa.rsp", "A2D2"});
  EXPECT_EQ(result.args, "-xa.rsp|A2D2|A0 A1 & D0|-iout.hex|||");
  EXPECT_EQ(result.missing, "");
}

// A line feed ends an argument and whatever follows starts another, so "a\r\nb\r\n" gives a, b and
// an empty one. A run of 255 that is followed by its line feed isn't cut again: 255 q's and a line
// feed give one line and the empty rest, not two empty ones.
TEST(ResponseFiles, LineEndsAndLongLines) {
  struct Case {
    std::string bytes;
    std::string args;
    const char* why;
  } cases[] = {
      {"a\r\nb\r\n", "a|b||", "CR LF reads as LF"},
      {"a\rb\n", "a\rb||", "a lone CR stays"},
      {"last", "last|", "no final line feed"},
      {"", "|", "an empty file gives one empty argument"},
      {"x\x1Ay\n", "x\x1Ay||", "Ctrl-Z is an ordinary character"},
      {std::string(300, 'p') + "\n", std::string(255, 'p') + "|" + std::string(45, 'p') + "||",
       "a long line is cut into runs of 255"},
      {std::string(255, 'q') + "\n", std::string(255, 'q') + "||", "exactly 255 is one line"},
      {std::string(510, 'r'), std::string(255, 'r') + "|" + std::string(255, 'r') + "|",
       "two full runs and the end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A new directory for each row, so that "r" holds this row's bytes alone.
    TempDir dir;
    dir.write("r", c.bytes);
    Expansion result = expand(dir, {"-xr"});
    EXPECT_EQ(result.args, "-xr|" + c.args);
    EXPECT_EQ(result.missing, "");
  }
}

// The name is the option's value after cleaning: "-x missing2 # note" is reported as missing2,
// while the argument itself keeps its blanks and its note.
TEST(ResponseFiles, MissingFilesAreReportedInOrderAndTheOthersStillRead) {
  TempDir dir;
  dir.write("b.rsp", "B\n");
  std::filesystem::create_directory(dir.file("subdir"));
  Expansion result = expand(dir, {"-xmissing1", "-xb.rsp", "-x missing2 # note", "-xsubdir"});
  EXPECT_EQ(result.args, "-xmissing1|-xb.rsp|-x missing2 # note|-xsubdir|B||");
  EXPECT_EQ(result.missing, "missing1|missing2|subdir|");  // a directory is no response file
}

TEST(ResponseFiles, EmptyValueNamesTheDefaultFile) {
  TempDir dir;
  EXPECT_EQ(expand(dir, {"-x"}).missing, "fusemill.xcl|");
  EXPECT_EQ(expand(dir, {"-x  # comment"}).missing, "fusemill.xcl|");
  // Without a default name an empty value asks for no file, so nothing is reported either.
  EXPECT_EQ(expand(dir, {"-x"}, nullptr).missing, "");
  // Written only now, because the calls above need the default file to be missing.
  dir.write("fusemill.xcl", "A0D0");
  Expansion result = expand(dir, {"-x"});
  EXPECT_EQ(result.args, "-x|A0D0|");
  EXPECT_EQ(result.missing, "");
}

// The file names itself, so expanding the lines it brings in would go on without end. Its two
// options are added as plain text, and other.rsp isn't reported although it doesn't exist.
TEST(ResponseFiles, LinesAreNeverExpandedInTheirTurn) {
  TempDir dir;
  dir.write("self.rsp", "-xself.rsp\n-x other.rsp # my list");
  Expansion result = expand(dir, {"-xself.rsp"});
  EXPECT_EQ(result.args, "-xself.rsp|-xself.rsp|-x other.rsp # my list|");
  EXPECT_EQ(result.missing, "");
}

// No record is kept of files already read: two options give T twice.
TEST(ResponseFiles, AFileNamedTwiceIsReadTwice) {
  TempDir dir;
  dir.write("t", "T");
  EXPECT_EQ(expand(dir, {"-xt", "-xt"}).args, "-xt|-xt|T|T|");
}

TEST(ResponseFiles, AnUnreadableFileIsReportedNotSkipped) {
  if (geteuid() == 0) GTEST_SKIP() << "running as root: a mode-0 file is still readable";
  TempDir dir;
  dir.write("locked", "A0D0\n");
  // With mode 0 the file exists but can't be opened, so a look at its existence alone would not be
  // enough to report it.
  chmod(dir.file("locked").c_str(), 0);
  Expansion result = expand(dir, {"-xlocked"});
  EXPECT_EQ(result.args, "-xlocked|");
  EXPECT_EQ(result.missing, "locked|");
}

TEST(ResponseFiles, AFileWhoseReadingFailsIsReported) {
  // The process's own memory file exists and opens, but reading it from
  // offset 0 fails: what any read error does, and it works as root too.
  TempDir dir;
  Expansion result = expand(dir, {"-x/proc/self/mem"});
  EXPECT_EQ(result.args, "-x/proc/self/mem|");
  EXPECT_EQ(result.missing, "/proc/self/mem|");
}

// The file "a" exists, so an expansion that took place against the rule would show as a second
// argument. The empty and the null set both have to leave the count at 1.
TEST(ResponseFiles, NoLettersNoExpansion) {
  TempDir dir;
  dir.write("a", "A");
  CommandLine command_line(ALL_STEPS, '#', '-');
  {
    const InDirectory here(dir.path());
    const char* args[] = {"-xa"};
    command_line.add_arguments(args, 1);
    EXPECT_TRUE(command_line.expand_response_files("d", "").is_empty());
    EXPECT_TRUE(command_line.expand_response_files("d", nullptr).is_empty());
  }
  EXPECT_EQ(command_line.args.count(), 1u);
}

}  // namespace
