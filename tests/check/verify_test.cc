// verify_test.cc - read-backs named by the user: files, patterns, and the
// counts that decide the exit code.
#include "check/verify.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

// The image of "A0A1&D0": 00 00 00 01.
const std::vector<std::uint8_t> kImage = {0, 0, 0, 1};
// Points into kImage, which has to be defined above it so that data() is taken from the filled
// vector. The eight entries are the strings by data bit: D0 has one, D1 to D7 have none.
const ExpectedImage kExpected{kImage.data(), 4, {"A0A1&D0", nullptr, nullptr, nullptr, nullptr,
                                                 nullptr, nullptr, nullptr}};

struct Verified {
  FindingCounts counts;
  std::string out;
};

// Each call starts from a new list and new counts, so the numbers a test compares come from its
// own names alone.
Verified verify(const std::vector<std::string>& names) {
  List<String> list;
  for (const std::string& name : names) list.append(String(name.c_str()));
  std::ostringstream out;
  Verified verified;
  verify_readbacks(list, kExpected, out, verified.counts);
  verified.out = out.str();
  return verified;
}

class VerifyTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test runs with an empty
  // directory path.
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    std::filesystem::create_directory(dir_.file("dumps"));
    // The checksum brings a record's byte sum to 0 modulo 256: 04 + 01 + FB = 100 here, 04 + 03 +
    // F9 = 100 in a.hex. Written before a.hex, so name order isn't the order of creation.
    dir_.write("dumps/b.hex", ":0400000000000001FB\r\n:00000001FF\r\n");
    dir_.write("dumps/a.hex", ":0400000000000003F9\r\n:00000001FF\r\n");  // D1 set at 0003
    dir_.write("dumps/notes.txt", "not a dump");
  }
  std::string file(const std::string& name) const { return dir_.file(name); }

  TempDir dir_;
};

TEST_F(VerifyTest, PatternVerifiesEveryMatchInNameOrder) {
  const Verified verified = verify({file("dumps/*.hex")});
  EXPECT_EQ(verified.out,
            file("dumps/a.hex") +
                ": error: cells not programmed, a failed or weak burn: the one differing bit "
                "reads 1 where 0 was meant\n" +
                file("dumps/a.hex") + ":1: error: address 0003 reads 03, expected 01: D1 set by no "
                                      "string\n" +
                file("dumps/b.hex") + ": note: holds the image: 4 bytes, 0000 to 0003\n");
  // Two errors for one bad cell: the line on the file as a whole and the line on address 0003,
  // where 03 against 01 differs in D1.
  EXPECT_EQ(verified.counts.errors, 2u);
  EXPECT_EQ(verified.counts.warnings, 0u);
  EXPECT_EQ(verified.counts.notes, 1u);
  EXPECT_EQ(verified.counts.unreadable, 0u);
}

TEST_F(VerifyTest, FilesThatCannotBeHadAreUnreadable) {
  struct Case {
    std::vector<std::string> names;
    std::string out;
    const char* why;
  } cases[] = {
      {{file("dumps/c.hex"), file("dumps/b.hex")},
       file("dumps/c.hex") + ": error: can't read the file: No such file or directory\n" +
           file("dumps/b.hex") +
           ": note: holds the image: 4 bytes, 0000 to 0003\n",
       "a missing file, and the next one still verified"},
      {{file("dumps/*.bin")},
       "fusemill-check: error: no file matches \"" + file("dumps/*.bin") + "\"\n",
       "a pattern that matches nothing"},
      {{file("dumps/") + std::string(90, 'x') + "*"},
       "fusemill-check: error: pattern \"" + file("dumps/") + std::string(90, 'x') +
           "*\" too long to expand\n",
       "a pattern longer than a file entry takes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Verified verified = verify(c.names);
    EXPECT_EQ(verified.out, c.out);
    // A name that can't be had counts twice, here and among the errors. The note on b.hex in the
    // first case adds to neither.
    EXPECT_EQ(verified.counts.unreadable, 1u);
    EXPECT_EQ(verified.counts.errors, 1u);
  }
}

TEST_F(VerifyTest, ALongPlainNameIsReadAsItIs) {
  // 124 characters after the last slash, longer than the pattern refused above, yet with no * in
  // it the name is taken as it stands.
  const std::string name = "dumps/" + std::string(120, 'n') + ".hex";
  dir_.write(name, ":0400000000000001FB\r\n:00000001FF\r\n");
  const Verified verified = verify({file(name)});
  EXPECT_EQ(verified.out, file(name) + ": note: holds the image: 4 bytes, 0000 to 0003\n");
  EXPECT_EQ(verified.counts.unreadable, 0u);
}

}  // namespace
