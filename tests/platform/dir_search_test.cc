// dir_search_test.cc - which names the directory search finds.
#include "platform/dir_search.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "platform/heap.h"
#include "test_support.h"

namespace {

// Lays out a temporary directory of awkward names and checks which of them DirSearch and
// dir_entry_exists report for a pattern and a mask. Here one search is drained with next() until
// it gives null, and the names are sorted, since a directory has no fixed order; expected lists
// are therefore in byte order, with "[" before "a". The fixture's in() puts the directory before a
// pattern. Further tests read the prefix a search keeps, and make chosen allocations fail in a
// child process.
std::vector<std::string> matches(const std::string& pattern, std::uint16_t mask) {
  std::vector<std::string> names;
  DirSearch search(pattern.c_str(), mask);
  while (const char* name = search.next()) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

class DirSearchTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a.txt", "b.TXT", "c.txt", ".hidden.txt", "[x].txt", "q\\r",
                             "star*"}) {
      dir.write(name, "");
    }
    // A directory that fits "*.txt", so a search that let directories through without their bit
    // would list it.
    std::filesystem::create_directory(dir.file("d.txt"));
    std::filesystem::create_directory(dir.file("sub*"));
    dir.write("sub*/inner", "");
    mkfifo(dir.file("pipe").c_str(), 0600);
  }
  std::string in(const char* name) const { return dir.file(name); }
  TempDir dir;
};

typedef std::vector<std::string> Names;

TEST_F(DirSearchTest, WildcardsMatchTheLastComponentCaseSensitively) {
  // Mask 0 leaves out the directory d.txt, case leaves out b.TXT, and .hidden.txt needs a pattern
  // that writes its leading dot.
  EXPECT_EQ(matches(in("*.txt"), 0), (Names{"[x].txt", "a.txt", "c.txt"}));
  EXPECT_EQ(matches(in("?.txt"), 39), (Names{"a.txt", "c.txt"}));
  EXPECT_EQ(matches(in("*.TXT"), 0), (Names{"b.TXT"}));
  EXPECT_EQ(matches(in(".*"), 0), (Names{".hidden.txt"}));  // "." and ".." are directories
}

TEST_F(DirSearchTest, OtherPatternCharactersAreLiteral) {
  EXPECT_EQ(matches(in("[x]*"), 0), (Names{"[x].txt"}));
  // The pattern is q, backslash, star. Were the backslash an escape, this would look for a file
  // named "q*" and find none.
  EXPECT_EQ(matches(in("q\\*"), 0), (Names{"q\\r"}));
  EXPECT_EQ(matches(in("sub*/*"), 0), (Names{"inner"}));  // "*" in a directory is literal
  // Were the star expanded here, "s*" would reach the directory "sub*" and find inner.
  EXPECT_EQ(matches(in("s*/*"), 0), Names{});
}

TEST_F(DirSearchTest, DirectoriesMatchOnlyWithTheirBit) {
  EXPECT_EQ(matches(in("d.*"), 39), Names{});
  EXPECT_EQ(matches(in("d.*"), DIR_SUBDIR), (Names{"d.txt"}));
  EXPECT_FALSE(dir_entry_exists(in("d.txt").c_str(), 0));
  EXPECT_TRUE(dir_entry_exists(in("d.txt").c_str(), DIR_SUBDIR));
}

TEST_F(DirSearchTest, PlainNamesAreLookedUpDirectly) {
  EXPECT_TRUE(dir_entry_exists(in("a.txt").c_str(), 0));
  EXPECT_TRUE(dir_entry_exists(in("star*").c_str(), 0));
  EXPECT_TRUE(dir_entry_exists(in("pipe").c_str(), 39));  // a FIFO is no directory
  EXPECT_TRUE(dir_entry_exists("/dev/null", 0));
  EXPECT_FALSE(dir_entry_exists(in("none").c_str(), 39));
  EXPECT_FALSE(dir_entry_exists(in("a.txt/").c_str(), 0));
  EXPECT_FALSE(dir_entry_exists("", 39));
  EXPECT_FALSE(dir_entry_exists(nullptr, 39));
  EXPECT_EQ(matches(in("a.txt"), 0), (Names{"a.txt"}));
}

// What a caller puts before each found name to name the entry found.
TEST_F(DirSearchTest, ThePrefixIsTheDirectoryAsThePatternWroteIt) {
  struct Case {
    const char* pattern;
    const char* prefix;
    const char* why;
  } cases[] = {
      {"*.txt", "", "the current directory"},
      {"c:*", "", "a colon is part of a POSIX name"},
      {"q\\*", "", "so is a backslash"},
      {"/tmp/x/a?", "/tmp/x/", "an absolute directory"},
      {"sub*/in*", "sub*/", "a directory that holds a star"},
      {"./a.txt", "./", "a plain name"},
      {"dir//a*", "dir//", "written as given, separators doubled"},
      {"", "", "no pattern"},
      {nullptr, "", "a null pattern"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // next() is not called, so the prefix has to be there from construction on.
    DirSearch search(c.pattern, 0);
    EXPECT_STREQ(search.prefix(), c.prefix);
  }
  DirSearch search(in("st*").c_str(), 0);
  const char* name = search.next();
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::string(search.prefix()) + name, in("star*"));
}

TEST_F(DirSearchTest, MissingDirectoryFindsNothing) {
  EXPECT_EQ(matches(in("none/*"), 39), Names{});
}

// Without its memory a search can't tell whether a name exists; answering
// "no" would report a present response file as missing, so the run ends.
TEST_F(DirSearchTest, ASearchWithoutMemoryEndsTheRunAsOutOfMemory) {
  struct Case {
    const char* pattern;
    long successes;  // allocations before the one that fails
    const char* why;
  } cases[] = {
      {"a.txt", 0, "the directory part of a plain name"},
      {"a.txt", 1, "the copy of a plain name"},
      {"*.txt", 1, "the escaped wildcard"},
      {"*.txt", 2, "the path of a matching entry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Built before the hook is armed, so the string's own allocation isn't counted among the
    // successes.
    const std::string pattern = in(c.pattern);
    // EXPECT_EXIT runs the block in a child process, so the armed hook and the cleared new-handler
    // don't reach later cases. With "*.txt" and 1 success, one allocation is granted and the
    // second, for the escaped wildcard, fails.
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
