// response_file_test.cc - expanding -x options into the arguments.
#include "cmdline/command_line.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cmdline/command_line_fixture.h"
#include "test_support.h"
#include "test_platform.h"

namespace {

// Runs the expansion in the directory, with the given arguments.
struct Expansion {
  // The -x options themselves stay in the list, ahead of what their files add.
  std::string args;     // every argument afterwards, each followed by "|"
  std::string missing;  // the names reported
};

Expansion expand(const TempDir& dir, std::vector<const char*> args,
                 const char* default_name = "fusemill.xcl") {
  // The tests give response files by relative names, so the directory has to be in force while
  // expand_response_files opens them.
  const InDirectory here(dir.path());
  CommandLine command_line(ALL_STEPS, '#', '-');
  command_line.add_arguments(args.data(), args.size());
  List<String> missing = command_line.expand_response_files(default_name, "x");
  return {joined(command_line.args), joined(missing)};
}

// The file's lines go after A2D2, the last argument given, not in the place of -xa.rsp. Three line
// feeds make four pieces: the two texts, the empty third line and the empty piece after the last
// line feed.
TEST(ResponseFiles, LinesBecomeArgumentsAfterTheCommandLine) {
  TempDir dir;
  dir.write("a.rsp", "A0 A1 & D0\n-iout.hex\n\n");
  Expansion result = expand(dir, {"-xa.rsp", "A2D2"});
  EXPECT_EQ(result.args, "-xa.rsp|A2D2|A0 A1 & D0|-iout.hex|||");
  EXPECT_EQ(result.missing, "");
}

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
    TempDir dir;
    dir.write("r", c.bytes);
    Expansion result = expand(dir, {"-xr"});
    // The option stays first; each case lists only what its file adds. 300 characters give 255 +
    // 45, and the line feed after them one empty argument more, while 510 without a line feed give
    // two runs and no empty third.
    EXPECT_EQ(result.args, "-xr|" + c.args);
    EXPECT_EQ(result.missing, "");
  }
}

TEST(ResponseFiles, MissingFilesAreReportedInOrderAndTheOthersStillRead) {
  TempDir dir;
  dir.write("b.rsp", "B\n");
  std::filesystem::create_directory(dir.file("subdir"));
  // The value is cleaned for the lookup and the report, giving missing2, while the argument keeps
  // its text as written. b.rsp stands between missing names to show that a failure doesn't stop
  // the files after it.
  Expansion result = expand(dir, {"-xmissing1", "-xb.rsp", "-x missing2 # note", "-xsubdir"});
  EXPECT_EQ(result.args, "-xmissing1|-xb.rsp|-x missing2 # note|-xsubdir|B||");
  EXPECT_EQ(result.missing, "missing1|missing2|subdir|");  // a directory is no response file
}

TEST(ResponseFiles, EmptyValueNamesTheDefaultFile) {
  TempDir dir;
  EXPECT_EQ(expand(dir, {"-x"}).missing, "fusemill.xcl|");
  EXPECT_EQ(expand(dir, {"-x  # comment"}).missing, "fusemill.xcl|");
  // With a null default name an empty value names no file, so nothing is reported.
  EXPECT_EQ(expand(dir, {"-x"}, nullptr).missing, "");
  dir.write("fusemill.xcl", "A0D0");
  Expansion result = expand(dir, {"-x"});
  EXPECT_EQ(result.args, "-x|A0D0|");
  EXPECT_EQ(result.missing, "");
}

TEST(ResponseFiles, LinesAreNeverExpandedInTheirTurn) {
  TempDir dir;
  // The file names itself: expanding added lines would go on without end. other.rsp doesn't exist,
  // so an attempt to read it would show in the missing names.
  dir.write("self.rsp", "-xself.rsp\n-x other.rsp # my list");
  Expansion result = expand(dir, {"-xself.rsp"});
  EXPECT_EQ(result.args, "-xself.rsp|-xself.rsp|-x other.rsp # my list|");
  EXPECT_EQ(result.missing, "");
}

TEST(ResponseFiles, AFileNamedTwiceIsReadTwice) {
  TempDir dir;
  dir.write("t", "T");
  // The file has no line feed, so each reading adds exactly one argument.
  EXPECT_EQ(expand(dir, {"-xt", "-xt"}).args, "-xt|-xt|T|T|");
}

TEST(ResponseFiles, AnUnreadableFileIsReportedNotSkipped) {
  FUSEMILL_POSIX_ONLY("a file made unreadable by its mode");
#ifndef _WIN32
  if (geteuid() == 0) GTEST_SKIP() << "running as root: a mode-0 file is still readable";
  TempDir dir;
  dir.write("locked", "A0D0\n");
  chmod(dir.file("locked").c_str(), 0);
  Expansion result = expand(dir, {"-xlocked"});
  // Only the option is left: the failure adds no argument, not even the empty one that an empty
  // file gives.
  EXPECT_EQ(result.args, "-xlocked|");
  EXPECT_EQ(result.missing, "locked|");
#endif
}

TEST(ResponseFiles, AFileWhoseReadingFailsIsReported) {
  // The process's own memory file exists and opens, but reading it from
  // offset 0 fails: what any read error does, and it works as root too.
  TempDir dir;
  // On a system without this path the name is reported as a missing file is, with the same result.
  Expansion result = expand(dir, {"-x/proc/self/mem"});
  EXPECT_EQ(result.args, "-x/proc/self/mem|");
  EXPECT_EQ(result.missing, "/proc/self/mem|");
}

// The place of each argument: one per argument, in order, each showing the
// whole line as written (a NUL too), its line end off.
TEST(ResponseFiles, PlacesNameEachArgumentsLineAndColumn) {
  // What one ArgumentPlace should hold. Line and column count from 1, length is that of the
  // argument's own piece, and text is the whole line: the 300 x give pieces at columns 1 and 256,
  // of 255 and 45, both with all 300 as text.
  struct Place {
    std::size_t line;
    std::size_t column;
    std::size_t length;
    std::string text;
  };
  const std::string run(300, 'x');
  struct Case {
    std::string bytes;
    std::vector<Place> places;
    const char* why;
  } cases[] = {
      {"A0D0\n-iout.hex\n", {{1, 1, 4, "A0D0"}, {2, 1, 9, "-iout.hex"}, {3, 1, 0, ""}},
       "a final line feed leaves an empty last line"},
      {"A0\r\nA1\r", {{1, 1, 2, "A0"}, {2, 1, 3, "A1\r"}}, "CR LF's CR is off, a last CR stays"},
      {run + "\nA0", {{1, 1, 255, run}, {1, 256, 45, run}, {2, 1, 2, "A0"}},
       "the pieces of a cut line keep its columns and share it"},
      {std::string("A0\0D0\n", 6), {{1, 1, 5, std::string("A0\0D0", 5)}, {2, 1, 0, ""}},
       "a NUL cuts the argument's text, not its length or the line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TempDir dir;
    dir.write("r", c.bytes);
    const InDirectory here(dir.path());
    CommandLine command_line(ALL_STEPS, '#', '-');
    List<ArgumentPlace> places;
    ASSERT_EQ(command_line.read_response_file("r", NO_SIZE_LIMIT, &places), ResponseRead::READ);
    // Both counts are fatal checks, since the loop indexes c.places by k and the places have to
    // pair one to one with the arguments.
    ASSERT_EQ(places.count(), c.places.size());
    ASSERT_EQ(command_line.args.count(), c.places.size());
    std::size_t k = 0;
    // The text of the place before, kept to compare two pieces of one line. It points into the
    // list, which stays unchanged during the loop.
    const SharedText* shared = nullptr;
    for (ListNode<ArgumentPlace>* node = places.head(); node; node = node->next, ++k) {
      SCOPED_TRACE(k);
      const ArgumentPlace& place = node->element;
      EXPECT_STREQ(place.file.text(), "r");
      EXPECT_EQ(place.line, c.places[k].line);
      EXPECT_EQ(place.column, c.places[k].column);
      EXPECT_EQ(place.length, c.places[k].length);
      // Built from the size and not from a C string, so that A0, NUL, D0 compares as 5 characters.
      EXPECT_EQ(std::string(place.text.text(), place.text.size()), c.places[k].text);
      // Pieces of one line show one copy of it.
      if (shared && node != places.head() && place.line == c.places[k - 1].line) {
        // Compares the two pointers, not the characters: equal text in a second copy fails.
        EXPECT_EQ(place.text.text(), shared->text());
      }
      shared = &place.text;
    }
  }
}

// A limit refuses a larger file whole, past the arguments there were; one
// of exactly the limit is read.
TEST(ResponseFiles, AFileOverTheLimitIsTooLargeAndAppendsNothing) {
  struct Case {
    std::string bytes;
    ResponseRead read;
    const char* args;
    const char* why;
  } cases[] = {
      {"A0D0\nA1D1\n", ResponseRead::READ, "before|A0D0|A1D1||", "ten bytes: the limit"},
      {"A0D0\nA1D1\nx", ResponseRead::TOO_LARGE, "before|", "one byte more"},
      {std::string(70000, '\n'), ResponseRead::TOO_LARGE, "before|", "many lines more"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TempDir dir;
    dir.write("r", c.bytes);
    const InDirectory here(dir.path());
    CommandLine command_line(ALL_STEPS, '#', '-');
    // An argument already there shows that a refusal leaves earlier ones in place.
    const char* before[] = {"before"};
    command_line.add_arguments(before, 1);
    List<ArgumentPlace> places;
    EXPECT_EQ(command_line.read_response_file("r", 10, &places), c.read);
    EXPECT_EQ(joined(command_line.args), c.args);
    EXPECT_EQ(places.is_empty(), c.read != ResponseRead::READ);
    command_line.args.append(String("after"));  // the list's tail is right
    EXPECT_EQ(joined(command_line.args), std::string(c.args) + "after|");
  }
}

TEST(ResponseFiles, NoLettersNoExpansion) {
  TempDir dir;
  // The file exists, so an expansion by mistake would add A and the count at the end would no
  // longer be 1.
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
