// dir_search_win32_test.cc - which names the directory search finds on Windows.
#include "platform/dir_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/heap.h"
#include "support/file_entry.h"
#include "test_support.h"

namespace {

// Checks on Windows which names DirSearch and dir_entry_exists find in a temporary directory:
// matching that ignores case, both kinds of separator, drives and device names. matches() drains a
// search and sorts what it gave, so capitals stand before small letters in the expected lists.
// Tests of drive-relative patterns make the temporary directory current and put the old one back
// before checking, because the current directory belongs to the whole process. One test goes
// through FileList, whose expanded paths must carry the pattern's drive and directory, and the
// last makes allocations fail in a child process.
typedef std::vector<std::string> Names;

Names matches(const std::string& pattern, std::uint16_t mask) {
  Names names;
  DirSearch search(pattern.c_str(), mask);
  while (const char* name = search.next()) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

std::string backslashed(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

class WindowsDirSearch : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a.txt", "B.TXT", "a.hexagon", "long file name.hexa", "q.hex"}) {
      dir.write(name, "");
    }
    std::filesystem::create_directory(dir.file("sub"));
    dir.write("sub/inner.txt", "");
  }
  std::string in(const char* name) const { return dir.file(name); }
  TempDir dir;
};

TEST_F(WindowsDirSearch, NamesMatchWithoutRegardToCase) {
  EXPECT_EQ(matches(in("*.txt"), 0), (Names{"B.TXT", "a.txt"}));
  EXPECT_EQ(matches(in("?.TXT"), 0), (Names{"B.TXT", "a.txt"}));
  EXPECT_EQ(matches(in("A.TXT"), 0), (Names{"A.TXT"}));  // the name as it was asked for
  EXPECT_TRUE(dir_entry_exists(in("b.txt").c_str(), 0));
}

// FindFirstFileA also matches the 8.3 short names, and takes "<", ">" and
// '"' as wildcards of its own; only the long name and "*" and "?" count.
TEST_F(WindowsDirSearch, OnlyTheLongNameMatchesThePattern) {
  struct Case {
    const char* pattern;
    Names found;
    const char* why;
  } cases[] = {
      {"*.hex", {"q.hex"}, "a.hexagon's short name ends in .HEX"},
      {"*.HEX", {"q.hex"}, "the same, in capitals"},
      {"long*.hex", {}, "LONG~xxx.HEX is the short name of a .hexa file"},
      {"q>hex", {}, "'>' stands for itself"},
      {"q<", {}, "'<' stands for itself"},
      {"q\"hex", {}, "'\"' stands for itself"},
      {"q.hex*.", {}, "a trailing dot stays in the pattern"},
      {"*.*", {"B.TXT", "a.hexagon", "a.txt", "long file name.hexa", "q.hex"},
       "\"*.*\" needs a dot, as on the other build"},
      {"*", {"B.TXT", "a.hexagon", "a.txt", "long file name.hexa", "q.hex"}, "no directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The pattern has to fit the whole long name: "*.hex" stops short of the "agon" in a.hexagon.
    // For "q.hex*." the final dot has to be in the name, so q.hex is not found.
    EXPECT_EQ(matches(in(c.pattern), 39), c.found) << c.pattern;
  }
}

TEST_F(WindowsDirSearch, DirectoriesNeedTheirBitAndDotsNeverMatch) {
  EXPECT_EQ(matches(in("s*"), 39), Names{});
  EXPECT_EQ(matches(in("s*"), DIR_SUBDIR), (Names{"sub"}));
  // The mask admits directories, so "." and ".." would show up here if only the directory bit kept
  // them out.
  EXPECT_EQ(matches(in("sub/*"), 39 | DIR_SUBDIR), (Names{"inner.txt"}));  // no "." or ".."
  EXPECT_EQ(matches(in("sub/.*"), 39 | DIR_SUBDIR), Names{});
  EXPECT_FALSE(dir_entry_exists(in("sub").c_str(), 39));
  EXPECT_TRUE(dir_entry_exists(in("sub").c_str(), DIR_SUBDIR));
}

TEST_F(WindowsDirSearch, BackslashesAndDrivesAreSeparators) {
  const std::string backslash_dir = backslashed(dir.path());
  // The drive is cut from the first two characters below, so a path without one has to stop the
  // test here, before the current directory changes.
  ASSERT_EQ(backslash_dir[1], ':') << "the temporary directory has a drive";
  EXPECT_EQ(matches(backslash_dir + "\\*.txt", 0), (Names{"B.TXT", "a.txt"}));
  EXPECT_EQ(matches(backslash_dir + "\\sub\\inner.txt", 0), (Names{"inner.txt"}));
  EXPECT_EQ(matches(backslash_dir + "\\sub/i*", 0), (Names{"inner.txt"}));
  // The trailing backslash makes a.txt a directory part with no name after it, and a file can't be
  // searched as a directory.
  EXPECT_FALSE(dir_entry_exists((backslash_dir + "\\a.txt\\").c_str(), 0));

  // A drive with no directory after it is that drive's current directory.
  const std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const std::string drive = backslash_dir.substr(0, 2);
  // With the drive C: this searches "C:a.*", which Windows resolves against the current directory
  // of C:, here the temporary one.
  const Names relative = matches(drive + "a.*", 0);
  const Names plain = matches(drive + "a.txt", 0);
  std::filesystem::current_path(saved);
  EXPECT_EQ(relative, (Names{"a.hexagon", "a.txt"}));
  EXPECT_EQ(plain, (Names{"a.txt"}));
}

TEST_F(WindowsDirSearch, ThePrefixEndsAtTheLastSeparatorOrDrive) {
  struct Case {
    const char* pattern;
    const char* prefix;
  } cases[] = {
      {"c:foo*", "c:"},         {"C:\\tools\\*.hex", "C:\\tools\\"}, {"sub\\f*", "sub\\"},
      {"a/b\\c*", "a/b\\"},     {"d:x/y?", "d:x/"},          {"plain*", ""},
      {"\\\\?\\", "\\\\?\\"}, {"1:a*", ""},  // no drive letter: ':' is no separator
  };
  for (const Case& c : cases) {
    // In "d:x/y?" the slash comes after the colon and ends the prefix, giving "d:x/"; in "c:foo*"
    // only the colon is there, giving "c:".
    DirSearch search(c.pattern, 0);
    EXPECT_STREQ(search.prefix(), c.prefix) << c.pattern;
  }
}

// Found names stand where the pattern searched: after a drive, or after
// the last separator of either kind, as the pattern wrote them, and keep
// the case they have on the disk.
TEST_F(WindowsDirSearch, ExpandedNamesKeepThePatternsDriveAndDirectory) {
  const std::string backslash_dir = backslashed(dir.path());
  const std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  FileList list;
  list.append(FileEntry((backslash_dir.substr(0, 2) + "B.*").c_str()));
  list.append(FileEntry("sub\\inner.*"));
  list.append(FileEntry((backslash_dir + "\\q.*").c_str()));
  // Runs while the temporary directory is current, since the first two patterns are relative; each
  // of the three fits one file, hence 3.
  const std::size_t found = list.expand_wildcards(0);
  std::filesystem::current_path(saved);
  EXPECT_EQ(found, 3u);
  std::vector<std::string> paths;
  for (list.rewind(); list.cursor(); list.advance()) paths.push_back(list.current().path());
  EXPECT_EQ(paths, (Names{backslash_dir.substr(0, 2) + "B.TXT", "sub\\inner.txt",
                          backslash_dir + "\\q.hex"}));
}

TEST_F(WindowsDirSearch, DevicesAreExistingFiles) {
  // The fixture creates none of these; Windows reserves the names in either case, and "aux.hex"
  // counts although it has an extension.
  for (const char* device : {"NUL", "con", "aux.hex"}) {
    SCOPED_TRACE(device);
    EXPECT_TRUE(dir_entry_exists(device, 0));
  }
}

// The same contract as the other build: no answer without the memory.
TEST_F(WindowsDirSearch, ASearchWithoutMemoryEndsTheRunAsOutOfMemory) {
  struct Case {
    const char* pattern;
    long successes;  // allocations before the one that fails
    const char* why;
  } cases[] = {
      {"a.txt", 0, "the directory part of a plain name"},
      {"a.txt", 1, "the copy of a plain name"},
      {"*.txt", 1, "the copy of the pattern"},
      {"*.txt", 2, "the state of the search"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string pattern = in(c.pattern);
    // The hook is armed only in the child. For "*.txt" with 2 successes, the third allocation, for
    // the state of the search, is the one that fails.
    EXPECT_EXIT(
        {
          console_to_stderr();
          std::set_new_handler(nullptr);
          heap_fail_after(c.successes);
          dir_entry_exists(pattern.c_str(), 0);
        },
        testing::ExitedWithCode(1), "^\nerror : out of memory\n$");
  }
}

}  // namespace
