// file_entry_test.cc - splitting, composing, comparing and expanding file names.
#include "support/file_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dir_search.h"
#include "platform/heap.h"
#include "test_support.h"
#include "test_platform.h"

namespace {

// Runs FileEntry and FileList through tables of names: splitting, composing, copying, ordering,
// reading from streams and expanding wildcards. The tables state the four parts and the whole path
// as a Parts value, which expect_parts compares with an entry. The expansion tests need real
// files, so a fixture fills a fresh directory, the list is expanded against it, and the found
// names, which stand behind the plain entries, are sorted before they are compared. Where a faulty
// walk might not end, the expansion runs in a child process that reports through its exit code.
struct Parts {
  const char* drive;
  const char* directory;
  const char* name;
  const char* extension;
  const char* path;
};

// EXPECT_STREQ tells a null pointer from an empty string, so an entry built without arguments,
// whose parts are null, doesn't match EMPTY.
void expect_parts(const FileEntry& entry, const Parts& want) {
  EXPECT_STREQ(entry.drive(), want.drive);
  EXPECT_STREQ(entry.directory(), want.directory);
  EXPECT_STREQ(entry.name(), want.name);
  EXPECT_STREQ(entry.extension(), want.extension);
  EXPECT_STREQ(entry.path(), want.path);
}

// What a null, empty or too long name gives: five empty strings, never null pointers.
const Parts EMPTY = {"", "", "", "", ""};

// A colon ends the drive only if no separator comes before it, the directory runs to the last
// separator of either kind, and the last dot after that starts the extension. No byte is dropped:
// in each row the four parts joined give the path again, as in "C:" + "/x\" + "y" + ".z".
TEST(FileEntry, SplittingANameGivesItsParts) {
  struct Case {
    const char* name;
    Parts parts;
    const char* why;
  } cases[] = {
      {"C:\\TOOLS\\MAKE.EXE", {"C:", "\\TOOLS\\", "MAKE", ".EXE", "C:\\TOOLS\\MAKE.EXE"},
       "drive, directory, name, extension"},
      {"README", {"", "", "README", "", "README"}, "a name alone"},
      {"C:FILE.TXT", {"C:", "", "FILE", ".TXT", "C:FILE.TXT"}, "a drive, no directory"},
      {"\\DIR.X\\FILE", {"", "\\DIR.X\\", "FILE", "", "\\DIR.X\\FILE"},
       "the dot belongs to the directory"},
      {"\\.PROFILE", {"", "\\", "", ".PROFILE", "\\.PROFILE"}, "an extension alone"},
      {"A\\C.X", {"", "A\\", "C", ".X", "A\\C.X"}, "a relative name, one separator"},
      {"A\\B\\C.X", {"", "A\\B\\", "C", ".X", "A\\B\\C.X"},
       "a relative name keeps its first component"},
      {"C:A\\B\\C.X", {"C:", "A\\B\\", "C", ".X", "C:A\\B\\C.X"},
       "after a drive too"},
      {"/usr/lib/libc.so.6", {"", "/usr/lib/", "libc.so", ".6", "/usr/lib/libc.so.6"},
       "a POSIX path: the last dot starts the extension"},
      {"src/", {"", "src/", "", "", "src/"}, "a directory alone"},
      {"./a.out", {"", "./", "a", ".out", "./a.out"}, "the current directory"},
      {"../x", {"", "../", "x", "", "../x"}, "the parent directory"},
      {"C:/x\\y.z", {"C:", "/x\\", "y", ".z", "C:/x\\y.z"}, "both separators mixed"},
      {"dir/a:b.txt", {"", "dir/", "a:b", ".txt", "dir/a:b.txt"},
       "a colon after a separator is no drive"},
      {"a:b:c", {"a:", "", "b:c", "", "a:b:c"}, "a second colon stays in the name"},
      {"a.b:c", {"a.b:", "", "c", "", "a.b:c"}, "a dot in the drive is no extension"},
      {"", EMPTY, "the empty name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    expect_parts(FileEntry(c.name), c.parts);
  }
  expect_parts(FileEntry(static_cast<const char*>(nullptr)), EMPTY);
}

// Only a part that isn't empty is completed, so empty and null parts add no stray colon, backslash
// or dot. The composed path isn't split again: the name "x.y" stays whole with an empty extension,
// where splitting the same text would give "x" and ".y".
TEST(FileEntry, ConstructionFromPartsCompletesEachPart) {
  struct Case {
    const char* drive;
    const char* directory;
    const char* name;
    const char* extension;
    Parts parts;
    const char* why;
  } cases[] = {
      {"C", "TOOLS", "MAKE", "EXE", {"C:", "TOOLS\\", "MAKE", ".EXE", "C:TOOLS\\MAKE.EXE"},
       "colon, backslash and dot added"},
      {"C:", "\\TOOLS\\", "MAKE", ".EXE",
       {"C:", "\\TOOLS\\", "MAKE", ".EXE", "C:\\TOOLS\\MAKE.EXE"}, "nothing to add"},
      {nullptr, nullptr, nullptr, nullptr, EMPTY, "four null parts"},
      {"", "", "", "", EMPTY, "four empty parts"},
      {"", "/usr/lib/", "libc", "so", {"", "/usr/lib/", "libc", ".so", "/usr/lib/libc.so"},
       "a slash ends a directory too"},
      {"", "usr/lib", "x", "", {"", "usr/lib\\", "x", "", "usr/lib\\x"},
       "a backslash is what gets added"},
      {"", "", "x.y", "", {"", "", "x.y", "", "x.y"}, "the name is taken unchanged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    expect_parts(FileEntry(c.drive, c.directory, c.name, c.extension), c.parts);
  }
}

TEST(FileEntry, NamesLongerThanTheWorkAreasAreRefused) {
  // 2 + 81 + 4 characters make 87, the longest name that is still split. One more and the entry is
  // left with empty parts, not with a shortened name.
  const std::string longest_split = "d/" + std::string(81, 'n') + ".ext";  // 87
  ASSERT_EQ(longest_split.size(), FileEntry::MAX_SPLIT);
  FileEntry fits(longest_split.c_str());
  EXPECT_EQ(fits.path(), longest_split);
  EXPECT_EQ(std::string(fits.name()), std::string(81, 'n'));
  expect_parts(FileEntry((longest_split + "x").c_str()), EMPTY);
  expect_parts(FileEntry(std::string(600, 'a').c_str()), EMPTY);

  // From parts: each completed part and the path hold at most 79.
  const std::string name75(75, 'n');
  FileEntry composed("C", "", name75.c_str(), "x");  // C: + 75 + .x = 79
  EXPECT_EQ(std::string(composed.path()), "C:" + name75 + ".x");
  expect_parts(FileEntry("C", "", name75.c_str(), "xy"), EMPTY);              // path of 80
  // The limit holds after completion: 79 letters would fit, but the backslash added makes 80.
  expect_parts(FileEntry("", std::string(79, 'r').c_str(), "", ""), EMPTY);  // part of 80
  expect_parts(FileEntry("", "", std::string(80, 'n').c_str(), ""), EMPTY);
}

TEST(FileEntry, CopiesAndAssignmentsCopyEveryPart) {
  FileEntry none;
  EXPECT_EQ(none.drive(), nullptr);
  EXPECT_EQ(none.directory(), nullptr);
  EXPECT_EQ(none.name(), nullptr);
  EXPECT_EQ(none.extension(), nullptr);
  EXPECT_EQ(none.path(), nullptr);
  FileEntry none_copy(none);
  EXPECT_EQ(none_copy.path(), nullptr);

  FileEntry entry("C:\\TOOLS\\MAKE.EXE");
  FileEntry copy(entry);
  EXPECT_NE(copy.path(), entry.path());  // an array of its own
  expect_parts(copy, {"C:", "\\TOOLS\\", "MAKE", ".EXE", "C:\\TOOLS\\MAKE.EXE"});

  // Assigning an entry without parts must bring back the null pointers, and the next assignment
  // must fill an entry that has none.
  copy = none;
  EXPECT_EQ(copy.name(), nullptr);
  copy = entry;
  // Through the reference this is a self-assignment. An operator that released its own array
  // before copying would lose the parts here.
  FileEntry& same = copy;
  copy = same;
  expect_parts(copy, {"C:", "\\TOOLS\\", "MAKE", ".EXE", "C:\\TOOLS\\MAKE.EXE"});
}

// Entries are ordered by drive, directory, extension and name, in that order, with letters folded
// to lowercase. The path takes no part.
TEST(FileEntry, ComparisonIgnoresCaseAndPath) {
  // Equal parts, different path bytes: still equal.
  EXPECT_TRUE(FileEntry("C:\\Tools\\Make.Exe") == FileEntry("c:\\TOOLS\\make.exe"));
  // Completion turns "a" into "a\" and "c" into ".c", so the composed entry has the same parts as
  // the split one.
  EXPECT_TRUE(FileEntry("", "a", "b", "c") == FileEntry("a\\b.c"));
  EXPECT_TRUE(FileEntry("a/b.c") != FileEntry("a\\b.c"));  // the separators differ

  // Each pair is tried in both directions, so that the operators must agree with each other. In
  // the row with 0x80, a signed comparison would read that byte as -128 and put it before "z",
  // which is 122; unsigned it is 128 and comes after.
  struct Case {
    const char* less;
    const char* greater;
    const char* why;
  } cases[] = {
      {"A:\\Z\\Z.Z", "B:\\A\\A.A", "the drive decides first"},
      {"\\A\\Z.Z", "\\B\\A.A", "then the directory"},
      {"Z.A", "A.B", "then the extension, before the name"},
      {"A.X", "B.X", "the name last"},
      {"_", "A", "a capital counts as small: 0x5F before 0x61"},
      {"AB", "ABC", "a beginning is the smaller"},
      {"z", "\x80", "bytes from 0x80 up are unsigned"},
      {"", "A", "the empty name first"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    FileEntry a(c.less), b(c.greater);
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b > a);
    EXPECT_TRUE(a <= b);
    EXPECT_TRUE(b >= a);
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(b < a);
    EXPECT_FALSE(a == b);
  }
  // Names that differ only in case are equal, so both inclusive comparisons hold and both strict
  // ones fail.
  FileEntry x("x.y"), y("X.Y");
  EXPECT_TRUE(x <= y);
  EXPECT_TRUE(x >= y);
  EXPECT_FALSE(x < y);
  EXPECT_FALSE(x > y);
}

// The line feed stays on the last part that has text: on the extension in ".TXT\n", on the name in
// "name\n". Code that compares or opens an entry read this way has to reckon with it.
TEST(FileEntry, StreamLinesKeepTheirLineFeed) {
  std::istringstream in("C:\\X\\FILE.TXT\ndir/name\nlast.c");
  FileEntry entry;
  in >> entry;
  EXPECT_TRUE(in.good());
  expect_parts(entry, {"C:", "\\X\\", "FILE", ".TXT\n", "C:\\X\\FILE.TXT\n"});
  std::ostringstream out;
  // Only the path is written. The line end in the output is the one that was read, none is added.
  out << entry;
  EXPECT_EQ(out.str(), "C:\\X\\FILE.TXT\n");

  in >> entry;
  expect_parts(entry, {"", "dir/", "name\n", "", "dir/name\n"});

  // A last line without line feed sets only eof: it is still an entry.
  in >> entry;
  EXPECT_TRUE(in.eof());
  EXPECT_FALSE(in.fail());
  expect_parts(entry, {"", "", "last", ".c", "last.c"});

  // Without this the eof state left by the last line would make the next read fail by itself,
  // before it could show that no text is left.
  in.clear();
  in >> entry;  // nothing left: fails, as read_line does
  EXPECT_TRUE(in.fail());
  expect_parts(entry, EMPTY);

  std::ostringstream none;
  // The path is a null pointer here, and it must print as nothing.
  none << FileEntry();
  EXPECT_EQ(none.str(), "");
}

TEST(FileEntry, ALineTooLongToSplitFails) {
  // 100 letters are more than the 87 that can be split. The failed read also wipes the old parts,
  // so the stream has to be tested before the entry is used.
  std::istringstream in(std::string(100, 'a') + "\nb\n");
  FileEntry entry("old");
  in >> entry;
  EXPECT_TRUE(in.fail());
  expect_parts(entry, EMPTY);
}

// Reading runs to the end of the stream, and an unterminated last line counts as an entry. The
// line feed of the first line stays in its path.
TEST(FileEntry, ListsOfEntriesReadEveryLine) {
  std::istringstream in("a.txt\nb.txt");  // no final line feed
  List<FileEntry> entries;
  in >> entries;
  ASSERT_EQ(entries.count(), 2u);
  EXPECT_STREQ(entries.head()->element.path(), "a.txt\n");
  EXPECT_STREQ(entries.tail()->element.path(), "b.txt");
}

TEST(FileList, BuiltFromStrings) {
  List<String> names;
  names.append(String("C:\\A.B"));
  names.append(String("readme"));
  FileList entries(names);
  // Building the list leaves the cursor of names at null, so a caller that wants to walk the
  // strings again must rewind first. The new list starts with its cursor on the first entry.
  EXPECT_EQ(names.cursor(), nullptr);
  ASSERT_EQ(entries.count(), 2u);
  expect_parts(entries.head()->element, {"C:", "\\", "A", ".B", "C:\\A.B"});
  expect_parts(entries.tail()->element, {"", "", "readme", "", "readme"});
  EXPECT_EQ(entries.cursor(), entries.head());
}

// Files in a fresh directory; the tests sort what they find, since the
// directory search gives entries in the order the file system keeps them.
class ExpandWildcards : public ::testing::Test {
 protected:
  // D.TXT is a directory whose name fits the patterns, to tell a search for files alone from one
  // with DIR_SUBDIR. Mixed.Txt fits *.TXT only where names ignore case.
  void SetUp() override {
    for (const char* name : {"B.TXT", "A.TXT", "c.dat", "Mixed.Txt"}) dir_.write(name, "x");
    std::filesystem::create_directory(dir_.file("D.TXT"));
  }

  // Gives the paths behind the first skip entries, sorted. It walks with the list's own cursor and
  // leaves it at null.
  std::vector<std::string> paths_after(FileList& list, std::size_t skip) {
    std::vector<std::string> paths;
    list.rewind();
    list.skip(skip);
    for (; list.cursor(); list.advance()) paths.push_back(list.current().path());
    std::sort(paths.begin(), paths.end());
    return paths;
  }

  // GoogleTest builds a new fixture for each test, so files that one test adds don't show up in
  // another.
  TempDir dir_;
};

TEST_F(ExpandWildcards, PatternsAreReplacedByTheFilesTheyMatch) {
  FUSEMILL_POSIX_ONLY("case-sensitive names: *.TXT leaves Mixed.Txt out");
  FileList list;
  list.append(FileEntry("plain.c"));
  list.append(FileEntry(dir_.file("*.TXT").c_str()));
  list.append(FileEntry("second.h"));
  // The result counts the names found, not the entries: three entries less one pattern plus two
  // names make the four below. Plain entries close up in their old order, and found names go to
  // the end.
  EXPECT_EQ(list.expand_wildcards(0), 2u);  // D.TXT is a directory
  ASSERT_EQ(list.count(), 4u);
  EXPECT_STREQ(list.head()->element.path(), "plain.c");
  EXPECT_STREQ(list.head()->next->element.path(), "second.h");
  // The found names keep their case: they name the files that exist.
  EXPECT_EQ(paths_after(list, 2),
            (std::vector<std::string>{dir_.file("A.TXT"), dir_.file("B.TXT")}));
  const FileEntry& found = list.tail()->element;
  EXPECT_EQ(std::string(found.directory()), dir_.path() + "/");
  EXPECT_STREQ(found.extension(), ".TXT");
  EXPECT_TRUE(dir_entry_exists(found.path(), 0));
}

// DIR_SUBDIR adds directories to the files instead of selecting them alone, hence three names.
// Mixed.Txt has more than one character before the dot, so the result is the same whether or not
// case counts.
TEST_F(ExpandWildcards, QuestionMarksAndTheDirectoryBit) {
  FileList list;
  list.append(FileEntry(dir_.file("?.TXT").c_str()));
  EXPECT_EQ(list.expand_wildcards(DIR_SUBDIR), 3u);
  EXPECT_EQ(paths_after(list, 0), (std::vector<std::string>{dir_.file("A.TXT"), dir_.file("B.TXT"),
                                                            dir_.file("D.TXT")}));
}

TEST_F(ExpandWildcards, PatternsThatMatchNothingAreDropped) {
  FileList list;
  list.append(FileEntry(dir_.file("*.none").c_str()));
  // A directory that doesn't exist counts as a pattern without matches, not as an error.
  list.append(FileEntry(dir_.file("missing/*.TXT").c_str()));
  EXPECT_EQ(list.expand_wildcards(0), 0u);
  EXPECT_TRUE(list.is_empty());
  // The cursor must not stay on an entry that has been removed.
  EXPECT_EQ(list.cursor(), nullptr);
}

TEST_F(ExpandWildcards, RelativePatternsSearchTheCurrentDirectory) {
  FileList list;
  list.append(FileEntry("*.dat"));
  list.append(FileEntry("./M*"));
  // Declared out here because the InDirectory object is meant to cover the expansion alone, while
  // the count is checked after it.
  std::size_t found;
  {
    const InDirectory here(dir_.path());
    found = list.expand_wildcards(0);
  }
  EXPECT_EQ(found, 2u);
  // A found name keeps the prefix of its pattern: "./M*" gives "./Mixed.Txt", while "*.dat" gives
  // a bare name.
  EXPECT_EQ(paths_after(list, 0), (std::vector<std::string>{"./Mixed.Txt", "c.dat"}));
}

TEST_F(ExpandWildcards, FoundNamesTooLongToComposeAreLeftOut) {
  // The directory part and the name together exceed 79 characters.
  const std::string prefix = dir_.path() + "/";
  // The prefix and the L's make 80 characters whatever the directory is called, and ".TXT" makes
  // 84.
  const std::string long_name = std::string(80 - prefix.size(), 'L') + ".TXT";
  // Keeps the short names within the limit: the prefix has at most 70 characters, and "Mixed.Txt"
  // adds nine, which makes 79.
  ASSERT_LT(prefix.size() + 8, FileEntry::MAX_COMPOSED);
  dir_.write(long_name, "x");
  FileList list;
  list.append(FileEntry((prefix + "*.TXT").c_str()));
  std::vector<std::string> found{prefix + "A.TXT", prefix + "B.TXT"};
  if (!CASE_SENSITIVE_NAMES) found.push_back(prefix + "Mixed.Txt");
  EXPECT_EQ(list.expand_wildcards(0), found.size());
  EXPECT_EQ(paths_after(list, 0), found);
}

// A found name may itself hold "*" or "?", as a POSIX name may. The walk
// handles only the entries that were there when it began, so such a name is
// kept as found and not expanded again. The child's allocations are bounded,
// so that a walk that would grow without end fails instead of hanging.
TEST_F(ExpandWildcards, FoundNamesWithWildcardsAreNotExpandedAgain) {
  FUSEMILL_POSIX_ONLY("a '?' inside a file name");
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  dir_.write("q?.txt", "x");
  dir_.write("qa.txt", "x");
  struct Case {
    std::vector<std::string> entries;  // "@" stands for the directory
    std::vector<std::string> kept;     // the plain entries, in order, in front
    // A name that two patterns match stands here twice, since duplicates are kept. "?" (0x3F)
    // sorts before "a" (0x61).
    std::vector<std::string> found;    // sorted
    const char* why;
  } cases[] = {
      {{"@/q*"}, {}, {"@/q?.txt", "@/qa.txt"}, "the only entry, a pattern, is removed"},
      {{"@/q*", "plain"}, {"plain"}, {"@/q?.txt", "@/qa.txt"}, "a plain entry last"},
      {{"plain", "@/q?.txt"}, {"plain"}, {"@/q?.txt", "@/qa.txt"}, "a pattern last"},
      {{"@/q*", "@/q?.*"}, {}, {"@/q?.txt", "@/q?.txt", "@/qa.txt", "@/qa.txt"},
       "two patterns, each with its names"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The directory's name is known only at run time, so the table writes "@" and this puts the
    // real path in.
    auto here = [this](std::string text) {
      if (text[0] == '@') text.replace(0, 1, dir_.path());
      return text;
    };
    std::string expected;
    for (const std::string& name : c.kept) expected += here(name) + "|";
    for (const std::string& name : c.found) expected += here(name) + "|";
    // The threadsafe style runs the test again in a new process, so dir_ and expected are the
    // child's own there. The child compares the lists itself and answers with exit code 0 or 1.
    // The empty pattern accepts whatever it prints, which is there to show the actual paths when a
    // case fails.
    EXPECT_EXIT(
        {
          heap_fail_after(100000);
          FileList list;
          for (const std::string& entry : c.entries) list.append(FileEntry(here(entry).c_str()));
          const std::size_t found = list.expand_wildcards(0);
          std::vector<std::string> paths;
          for (list.rewind(); list.cursor(); list.advance()) {
            // A std::string can't be built from a null pointer, so a null path gets a visible
            // text.
            const char* path = list.current().path();
            paths.push_back(path ? path : "<null>");
          }
          if (paths.size() >= c.kept.size()) {
            // Only the found names are sorted, since the plain ones must already be in order. The
            // size check keeps the start of the range from passing the end when entries are
            // missing.
            std::sort(paths.begin() + static_cast<long>(c.kept.size()), paths.end());
          }
          std::string actual;
          for (const std::string& path : paths) actual += path + "|";
          std::cerr << actual << " (" << found << " found)";
          // A threadsafe child built a fixture of its own, which exit skips.
          remove_temp_dir(dir_.path());
          std::exit(actual == expected && found == c.found.size() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
  }
}

// Each found name is joined to the part of the pattern that the search
// searched, whatever the split of the pattern into drive and directory says:
// on POSIX "c:" is no drive and "\\" no separator to a search.
TEST_F(ExpandWildcards, FoundNamesStandWhereThePatternSearched) {
  // Windows's own rows are in dir_search_win32_test.cc.
  FUSEMILL_POSIX_ONLY("':' and '\\' inside file names");
  dir_.write("c:foo1", "x");
  dir_.write("q\\r1", "x");
  std::filesystem::create_directory(dir_.file("c:sub"));
  dir_.write("c:sub/f1", "x");
  const InDirectory here(dir_.path());
  // "c:foo*" splits into the drive "c:" and the name "foo*", but the search matches the whole text
  // and finds "c:foo1". Putting the drive in front again would give "c:c:foo1", and likewise
  // "q\q\r1" for the backslash.
  struct Case {
    std::string pattern;
    std::string found;
    const char* why;
  } cases[] = {
      {"c:foo*", "c:foo1", "a leading \"c:\" splits as a drive"},
      {"q\\r*", "q\\r1", "a backslash splits as a directory"},
      {dir_.file("q\\r*"), dir_.file("q\\r1"), "the same below an absolute directory"},
      {"c:sub/f*", "c:sub/f1", "a drive and a directory that the search searched too"},
      {"./c:f*", "./c:foo1", "a colon after a separator"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    FileList list;
    list.append(FileEntry(c.pattern.c_str()));
    EXPECT_EQ(list.expand_wildcards(0), 1u);
    ASSERT_EQ(list.count(), 1u);
    EXPECT_EQ(std::string(list.head()->element.path()), c.found);
    // The joined name must lead to the file from the current directory, not merely look right.
    EXPECT_TRUE(dir_entry_exists(list.head()->element.path(), 0));
  }
}

}  // namespace
