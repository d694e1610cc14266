// file_arguments_test.cc - the plain arguments that name existing files.
#include "cmdline/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cmdline/command_line_fixture.h"
#include "test_support.h"

namespace {

// Real files in a fresh directory, which is the current one during a test.
class FileArguments : public ::testing::Test {
 protected:
  // The four names cover upper case, lower case, a name that looks like an option and a blank
  // inside. They have to exist on disk, since an argument is taken as a file only when it finds
  // one; subdir is there to be passed over.
  void SetUp() override {
    for (const char* name : {"README.TXT", "notes.txt", "-q", "b c"}) dir_.write(name, "x");
    std::filesystem::create_directory(dir_.file("subdir"));
  }

  // Runs file_arguments once and returns the names found, each followed by "|". The argument count
  // is compared afterwards, so a call that took arguments out or added some fails in whichever row
  // it happens.
  std::string files_of(const std::vector<const char*>& args, const char* letters,
                       std::uint16_t flags = ALL_STEPS) {
    CommandLine command_line(flags, '#', '-');
    fill(command_line, args);
    FileList files = command_line.file_arguments(letters);
    // With a null set the cursor's place is left out of the check.
    if (letters) {
      EXPECT_EQ(command_line.args.cursor(), nullptr);  // walked to the end
    }
    EXPECT_EQ(command_line.args.count(), args.size());
    return joined(files);
  }

  TempDir dir_;
  // Has to stand after dir_: its initializer reads dir_.path(), and since members are destroyed in
  // reverse order it is gone before the directory is.
  InDirectory here_{dir_.path()};
};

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

// Flags of 0 in place of ALL_STEPS: "#x" and the blank before it must still be cut before the name
// is looked up, or notes.txt isn't found.
TEST_F(FileArguments, CleansWhateverTheFlagsSay) {
  EXPECT_EQ(files_of({"notes.txt #x"}, "ix", 0), "notes.txt|");
}

TEST_F(FileArguments, EntriesAreSplitAndAbsolutePathsWork) {
  CommandLine command_line(ALL_STEPS, '#', '-');
  std::string absolute = dir_.file("notes.txt");
  fill(command_line, {absolute.c_str()});
  FileList files = command_line.file_arguments("ix");
  // Stops the test on any other count, because head() is dereferenced next.
  ASSERT_EQ(files.count(), 1u);
  const FileEntry& entry = files.head()->element;
  EXPECT_EQ(std::string(entry.directory()), dir_.path() + "/");
  EXPECT_STREQ(entry.name(), "notes");
  EXPECT_STREQ(entry.extension(), ".txt");
}

TEST_F(FileArguments, PatternsExpandToTheirFiles) {
  CommandLine command_line(ALL_STEPS, '#', '-');
  fill(command_line, {"*.TXT", "*.txt"});
  FileList files = command_line.file_arguments("ix");
  // Two entries, one a pattern, become two files: names are case-sensitive here, so *.TXT passes
  // over notes.txt. The files follow the order of the patterns.
  EXPECT_EQ(files.expand_wildcards(0), 2u);
  EXPECT_EQ(joined(files), "README.TXT|notes.txt|");
}

}  // namespace
