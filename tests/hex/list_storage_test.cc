// list_storage_test.cc - saving lists to files and loading String lists.
#include "hex/list_storage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <sstream>
#include <string>

#include "hex/hex_record.h"
#include "support/string.h"
#include "test_support.h"
#include "test_platform.h"

namespace {

List<HexRecord> two_records() {
  const std::uint8_t bytes[2] = {0x00, 0x01};
  List<HexRecord> records;
  records.append(HexRecord(0, 2, bytes, RECORD_DATA));
  records.append(HexRecord(0, 0, nullptr, RECORD_END));
  return records;
}

TEST(ListStorage, SavedRecordsAreHexLinesWithCrLf) {
  TempDir dir;
  dir.write("out.hex", std::string(5000, 'x'));  // an old, longer file is replaced
  EXPECT_EQ(save(two_records(), dir.file("out.hex").c_str(), STORE_TEXT), 0);
  EXPECT_EQ(dir.read("out.hex"), ":020000000001FD\r\n:00000001FF\r\n");
}

// Records are formatted straight into the file's bytes, a buffer at a time:
// the text of a list far longer than the buffer, with lines of every length
// meeting its edge, is the inserter's text with CR LF.
TEST(ListStorage, LongRecordListsAreTheInsertersLinesWithCrLf) {
  std::uint8_t bytes[255];
  for (unsigned i = 0; i < 255; ++i) bytes[i] = static_cast<std::uint8_t>(i ^ 0xA5);
  List<HexRecord> records;
  std::ostringstream lines;
  for (std::uint32_t k = 0; k < 6000; ++k) {
    const auto length = static_cast<std::uint8_t>(k % 7 == 0 ? 255 - k % 50 : 16);
    records.append(HexRecord(k * 16, length, bytes, RECORD_DATA));
    lines << records.tail()->element;
  }
  std::string expected;
  for (char ch : lines.str()) expected += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  TempDir dir;
  ASSERT_EQ(save(records, dir.file("long.hex").c_str(), STORE_TEXT), 0);
  EXPECT_EQ(dir.read("long.hex"), expected);
}

TEST(ListStorage, CreatedFileIsReadableByAll) {
  FUSEMILL_POSIX_ONLY("file modes and the umask");
  TempDir dir;
  mode_t old_mask = umask(022);
  EXPECT_EQ(save(two_records(), dir.file("new.hex").c_str(), STORE_TEXT), 0);
  umask(old_mask);
  struct stat info;
  ASSERT_EQ(stat(dir.file("new.hex").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST(ListStorage, EmptyListGivesEmptyFile) {
  TempDir dir;
  List<HexRecord> none;
  EXPECT_EQ(save(none, dir.file("empty.hex").c_str(), STORE_TEXT), 0);
  EXPECT_EQ(dir.read("empty.hex"), "");
}

TEST(ListStorage, RefusedModeTouchesNoFile) {
  TempDir dir;
  dir.write("keep.hex", "old");
  for (std::int16_t mode : {std::int16_t{2}, std::int16_t{-1}}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(save(two_records(), dir.file("keep.hex").c_str(), mode), -1);
    List<String> lines;
    EXPECT_EQ(load(lines, dir.file("keep.hex").c_str(), mode), -1);
    EXPECT_TRUE(lines.is_empty());
  }
  EXPECT_EQ(dir.read("keep.hex"), "old");
}

TEST(ListStorage, FailuresToOpenOrWriteAreReported) {
  TempDir dir;
  EXPECT_NE(save(two_records(), dir.file("no/such/dir.hex").c_str(), STORE_TEXT), 0);
  EXPECT_FALSE(dir.exists("no"));
  // /dev/full accepts the open and fails the write: a late failure.
  EXPECT_NE(save(two_records(), "/dev/full", STORE_TEXT), 0);
}

TEST(ListStorage, StringListsRoundTripLineByLine) {
  TempDir dir;
  dir.write("in.txt", "first\r\nsecond\rhalf\nlast");  // a lone CR stays
  List<String> lines;
  lines.append(String("kept\n"));
  EXPECT_NE(load(lines, dir.file("in.txt").c_str(), STORE_TEXT), 0);  // read to the end
  ASSERT_EQ(lines.count(), 4u);
  EXPECT_STREQ(lines.head()->next->element.text(), "first\n");
  EXPECT_STREQ(lines.head()->next->next->element.text(), "second\rhalf\n");
  EXPECT_STREQ(lines.tail()->element.text(), "last");  // no final line feed

  lines.remove(lines.head());
  EXPECT_EQ(save(lines, dir.file("out.txt").c_str(), STORE_TEXT), 0);
  EXPECT_EQ(dir.read("out.txt"), "first\r\nsecond\rhalf\r\nlast");
}

TEST(ListStorage, LoadingAMissingFileLeavesTheList) {
  TempDir dir;
  List<String> lines;
  lines.append(String("x"));
  EXPECT_NE(load(lines, dir.file("missing").c_str(), STORE_TEXT), 0);
  EXPECT_EQ(lines.count(), 1u);
}

}  // namespace
