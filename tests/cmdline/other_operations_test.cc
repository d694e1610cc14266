// other_operations_test.cc - option counts, file arguments and letter clusters.
#include "cmdline/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cmdline/command_line_fixture.h"
#include "temp_dir.h"
#include "test_platform.h"

namespace {

// Hands over the pointers and their number, so the texts have to live at least through the call.
// An empty vector passes a count of 0, and its data() may then be null.
void fill(CommandLine& command_line, const std::vector<const char*>& args) {
  command_line.add_arguments(args.data(), args.size());
}

// Each row counts arguments, not letters: "-xa.rsp" is one option x with the value a.rsp, so "x"
// finds two of the three and "xi" finds all three. In the last row the leading blanks and the note
// don't hide -x, while a lone "-" has no letter to match.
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

// 70000 is above what 16 bits hold: a 16-bit counter would come out as 70000 - 65536 = 4464.
TEST(CountOptions, DoesNotWrapPast65535) {
  std::vector<const char*> texts(70000, "-xa");
  CommandLine command_line(ALL_STEPS, '#', '-');
  fill(command_line, texts);
  EXPECT_EQ(command_line.count_options("x"), 70000u);
}

// Real files in a fresh directory, which is the current one during a test.
class FileArguments : public ::testing::Test {
 protected:
  // The old directory has to be saved before the change, as TearDown goes back to it. The files
  // are written through dir_, but the tests name them without a directory, so they are found only
  // while dir_ is current.
  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    for (const char* name : {"README.TXT", "notes.txt", "-q", "b c"}) dir_.write(name, "x");
    std::filesystem::create_directory(dir_.file("subdir"));
  }
  // Runs before the fixture's members are destroyed, so the process has left the directory by the
  // time dir_ goes.
  void TearDown() override { std::filesystem::current_path(old_); }

  // Builds a fresh command line for each call, so no row sees another's cursor or arguments. The
  // result lists the names in the order found, each followed by "|"; an empty string means that no
  // argument named a file.
  std::string files_of(const std::vector<const char*>& args, const char* letters,
                       std::uint16_t flags = ALL_STEPS) {
    CommandLine command_line(flags, '#', '-');
    fill(command_line, args);
    FileList files = command_line.file_arguments(letters);
    if (letters) {
      EXPECT_EQ(command_line.args.cursor(), nullptr);  // walked to the end
    }
    // Looking for files leaves the arguments in place, options and missing names included.
    EXPECT_EQ(command_line.args.count(), args.size());
    return joined(files);
  }

  TempDir dir_;
  std::filesystem::path old_;
};

// Options are told from files by their letter, not by the option character: "-q" is skipped with
// the set "q", but with "ix" it is looked up on disk and found.
TEST_F(FileArguments, OnePerArgumentThatNamesAFile) {
  struct Case {
    std::vector<const char*> args;
    const char* letters;
    std::string files;
    const char* why;
  } cases[] = {
      {{"-iout.hex", "README.TXT", "A0D0"}, "ix", "README.TXT|",
       "the file's name keeps its case, so it names the file"},
      {{"*.TXT"}, "ix", "*.TXT|", "a matching pattern gives one entry, the pattern"},
      {{"*.none"}, "ix", "", "a pattern that matches nothing"},
      {{"-q"}, "ix", "-q|", "an option with another letter names a file"},
      {{"-q"}, "q", "", "an option with one of the letters is skipped"},
      {{"  notes.txt  # mine"}, "ix", "notes.txt|", "cut at the comment and trimmed"},
      {{"b c"}, "ix", "b c|", "a blank inside the name stays"},
      {{"subdir", "missing", "", "# only a comment", "   "}, "ix", "",
       "a directory, a missing file, empty, comment, blanks"},
      {{"notes.txt", "README.TXT"}, "", "notes.txt|README.TXT|", "in argument order"},
      {{"README.TXT"}, nullptr, "", "a null set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(files_of(c.args, c.letters), c.files);
  }
}

// The cleaning of a name doesn't hang on the flags: with 0 the text "notes.txt #x" still has to
// give notes.txt.
TEST_F(FileArguments, CleansWhateverTheFlagsSay) {
  EXPECT_EQ(files_of({"notes.txt #x"}, "ix", 0), "notes.txt|");
}

TEST_F(FileArguments, EntriesAreSplitAndAbsolutePathsWork) {
  CommandLine command_line(ALL_STEPS, '#', '-');
  // Kept in a named string so that the pointer passed to fill stays valid through the rest of the
  // test.
  std::string absolute = dir_.file("notes.txt");
  fill(command_line, {absolute.c_str()});
  FileList files = command_line.file_arguments("ix");
  // An empty list has no head to dereference below, so another count ends the test here.
  ASSERT_EQ(files.count(), 1u);
  const FileEntry& entry = files.head()->element;
  // A drive, where the platform has them, is split off the directory.
  EXPECT_EQ(std::string(entry.drive()) + entry.directory(), dir_.path() + "/");
  // The name comes without its extension, and the extension keeps its dot.
  EXPECT_STREQ(entry.name(), "notes");
  EXPECT_STREQ(entry.extension(), ".txt");
}

// file_arguments leaves the patterns as they are, and expand_wildcards then puts the matching
// files in their place and returns 2. Where case is ignored, each pattern would match both files.
TEST_F(FileArguments, PatternsExpandToTheirFiles) {
  FUSEMILL_POSIX_ONLY("case-sensitive names: *.TXT and *.txt find different files");
  CommandLine command_line(ALL_STEPS, '#', '-');
  fill(command_line, {"*.TXT", "*.txt"});
  FileList files = command_line.file_arguments("ix");
  EXPECT_EQ(files.expand_wildcards(0), 2u);
  EXPECT_EQ(joined(files), "README.TXT|notes.txt|");
}

// The set is asked again for each letter at the front of what is left. "-abx" with "ab" gives -a
// and -b, and x, the single letter left over, is an option by itself without being in the set.
// Since no cleaning is done, "-ab#c d" ends in "-#c d".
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

// With "/" as the option character "-ab" isn't a cluster and keeps its place, while "/abc" is
// replaced by three arguments at the end, each with "/" in front.
TEST(SplitOptionLetters, UsesTheOptionCharacter) {
  CommandLine command_line(ALL_STEPS, '#', '/');
  fill(command_line, {"/abc", "-ab"});
  command_line.split_option_letters("abc");
  EXPECT_EQ(joined(command_line.args), "-ab|/a|/b|/c|");
}

}  // namespace
