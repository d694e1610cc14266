// list_storage_load_test.cc - loading records and file entries, raw storage.
#include "hex/list_storage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "hex/hex_record_parse.h"
#include "support/file_entry.h"
#include "support/string.h"
#include "test_support.h"

namespace {

// Every field of a record, the buffer's presence and bytes included.
struct Fields {
  std::uint32_t address;
  std::uint8_t length;
  std::int16_t type;
  std::uint8_t checksum;
  bool has_data;
  std::vector<std::uint8_t> data;
  bool operator==(const Fields& o) const {
    return address == o.address && length == o.length && type == o.type &&
           checksum == o.checksum && has_data == o.has_data && data == o.data;
  }
};

std::ostream& operator<<(std::ostream& out, const Fields& f) {
  return out << "{address " << f.address << ", length " << unsigned{f.length} << ", type "
             << f.type << ", checksum " << unsigned{f.checksum} << ", " << f.data.size()
             << (f.has_data ? " bytes}" : " bytes, no buffer}");
}

Fields fields_of(const HexRecord& record) {
  Fields f{record.address, record.length, record.type, record.checksum, record.data != nullptr,
           {}};
  if (record.data) f.data.assign(record.data, record.data + record.length);
  return f;
}

std::vector<Fields> fields_of(const List<HexRecord>& records) {
  std::vector<Fields> all;
  for (ListNode<HexRecord>* node = records.head(); node; node = node->next) {
    all.push_back(fields_of(node->element));
  }
  return all;
}

std::vector<std::uint8_t> counting(std::size_t size, std::uint8_t start) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t k = 0; k < size; ++k) bytes[k] = static_cast<std::uint8_t>(start + 3 * k);
  return bytes;
}

List<HexRecord> sample_records() {
  List<HexRecord> records;
  std::vector<std::uint8_t> full = counting(255, 1);
  std::vector<std::uint8_t> sixteen = counting(16, 0xF0);
  records.append(HexRecord(0x0000, 16, sixteen.data(), RECORD_DATA));
  records.append(HexRecord(0xFFFF, 255, full.data(), RECORD_DATA));  // the longest record
  records.append(HexRecord(0x0000, 2, sixteen.data(), 4));            // extended address
  records.append(HexRecord(0x1234, 0, sixteen.data(), RECORD_DATA));  // a buffer of none
  records.append(HexRecord(0, 0, nullptr, RECORD_END));
  return records;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

TEST(ListStorageLoad, SavedRecordsLoadBackEqualInEveryField) {
  TempDir dir;
  List<HexRecord> saved = sample_records();
  ASSERT_EQ(save(saved, dir.file("out.hex").c_str(), STORE_TEXT), 0);
  List<HexRecord> loaded;
  EXPECT_NE(load(loaded, dir.file("out.hex").c_str(), STORE_TEXT), 0);  // read to the end
  std::vector<Fields> want = fields_of(saved);
  want.back().has_data = true;  // a line read back always gives a buffer, here of none
  EXPECT_EQ(fields_of(loaded), want);
}

TEST(ListStorageLoad, RecordsAreAppendedAfterThoseHeld) {
  TempDir dir;
  dir.write("in.hex", ":00000001FF\r\n");
  List<HexRecord> records;
  records.append(HexRecord(0x40, 0, nullptr, RECORD_DATA));
  load(records, dir.file("in.hex").c_str(), STORE_TEXT);
  ASSERT_EQ(records.count(), 2u);
  EXPECT_EQ(records.head()->element.address, 0x40u);
  EXPECT_EQ(records.tail()->element.type, RECORD_END);
}

TEST(ListStorageLoad, ALoadStopsAtTheFirstRefusedLine) {
  TempDir dir;
  dir.write("in.hex", ":0400000000010203F6\r\n:0400040000010203F0\r\n:00000001FF\r\n");
  List<HexRecord> records;
  EXPECT_NE(load(records, dir.file("in.hex").c_str(), STORE_TEXT), 0);
  ASSERT_EQ(records.count(), 1u);  // the second line's checksum is wrong
  EXPECT_EQ(records.head()->element.address, 0u);
}

// A reader that nobody here wrote the other way round: a file written by
// GNU objcopy from a binary, with its CR LF line ends, with LF alone, and
// without a final line end, reads back into the binary's bytes.
TEST(ListStorageLoad, ReadsWhatObjcopyWrites) {
  TempDir dir;
  std::vector<std::uint8_t> image = counting(1000, 7);  // 62 full records and one of 8
  dir.write("image.bin", std::string(image.begin(), image.end()));
  std::string command = "objcopy -I binary -O ihex '" + dir.file("image.bin") + "' '" +
                        dir.file("crlf.hex") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string crlf = dir.read("crlf.hex");
  ASSERT_EQ(crlf.substr(crlf.size() - 13), ":00000001FF\r\n");
  const std::string lf = replaced(crlf, "\r\n", "\n");
  dir.write("lf.hex", lf);
  dir.write("cut.hex", lf.substr(0, lf.size() - 1));

  std::vector<Fields> first;
  for (const char* name : {"crlf.hex", "lf.hex", "cut.hex"}) {
    SCOPED_TRACE(name);
    List<HexRecord> records;
    EXPECT_NE(load(records, dir.file(name).c_str(), STORE_TEXT), 0);
    ASSERT_EQ(records.count(), 64u);  // 63 data records and the end-of-file record
    std::vector<std::uint8_t> bytes;
    std::uint32_t next_address = 0;
    for (ListNode<HexRecord>* node = records.head(); node != records.tail(); node = node->next) {
      const HexRecord& record = node->element;
      EXPECT_EQ(record.type, RECORD_DATA);
      EXPECT_EQ(record.address, next_address);
      EXPECT_EQ(record.length, next_address < 992 ? 16 : 8);
      bytes.insert(bytes.end(), record.data, record.data + record.length);
      next_address += record.length;
    }
    EXPECT_EQ(bytes, image);
    const HexRecord& end = records.tail()->element;
    EXPECT_EQ(end.type, RECORD_END);  // the last line, also without its line end
    EXPECT_EQ(end.checksum, 0xFF);
    if (first.empty()) {
      first = fields_of(records);
    } else {
      EXPECT_EQ(fields_of(records), first);
    }
  }
}

TEST(ListStorageLoad, FileEntriesLoadOnePerLine) {
  TempDir dir;
  dir.write("names.txt", "a.txt\r\nC:\\dir\\b.c\r\nsub/last.h");  // no final line end
  List<FileEntry> entries;
  EXPECT_NE(load(entries, dir.file("names.txt").c_str(), STORE_TEXT), 0);
  ASSERT_EQ(entries.count(), 3u);
  EXPECT_STREQ(entries.head()->element.extension(), ".txt\n");
  EXPECT_STREQ(entries.head()->next->element.directory(), "\\dir\\");
  EXPECT_STREQ(entries.tail()->element.name(), "last");
  EXPECT_STREQ(entries.tail()->element.extension(), ".h");

  // The entries carry their line ends, so a text save writes the file back.
  ASSERT_EQ(save(entries, dir.file("again.txt").c_str(), STORE_TEXT), 0);
  EXPECT_EQ(dir.read("again.txt"), "a.txt\r\nC:\\dir\\b.c\r\nsub/last.h");
}

// Raw storage.

List<String> sample_strings() {
  List<String> strings;
  strings.append(String("first"));
  strings.append(String());  // null
  strings.append(String(""));
  strings.append(String("line\r\n\x80\xff"));
  strings.append(String(std::string(255, 'x').c_str()));  // the longest that fits
  return strings;
}

List<FileEntry> sample_entries() {
  List<FileEntry> entries;
  entries.append(FileEntry("C:\\TOOLS\\MAKE.EXE"));
  entries.append(FileEntry());  // five null parts
  entries.append(FileEntry("", "", "x.y", ""));  // a name that no split gives
  entries.append(FileEntry("dir/name\n"));
  entries.append(FileEntry(("d/" + std::string(81, 'n') + ".ext").c_str()));  // 87 characters
  return entries;
}

std::vector<std::string> parts_of(const List<FileEntry>& entries) {
  std::vector<std::string> parts;
  for (ListNode<FileEntry>* node = entries.head(); node; node = node->next) {
    const FileEntry& e = node->element;
    for (const char* part : {e.drive(), e.directory(), e.name(), e.extension(), e.path()}) {
      parts.push_back(part ? part : "<null>");
    }
  }
  return parts;
}

TEST(RawStorage, ImagesHaveOneSizePerType) {
  TempDir dir;
  ASSERT_EQ(save(sample_strings(), dir.file("s.raw").c_str(), STORE_RAW), 0);
  ASSERT_EQ(save(sample_records(), dir.file("r.raw").c_str(), STORE_RAW), 0);
  ASSERT_EQ(save(sample_entries(), dir.file("e.raw").c_str(), STORE_RAW), 0);
  EXPECT_EQ(dir.read("s.raw").size(), 5 * RawImage<String>::SIZE);
  EXPECT_EQ(dir.read("r.raw").size(), 5 * RawImage<HexRecord>::SIZE);
  EXPECT_EQ(dir.read("e.raw").size(), 5 * RawImage<FileEntry>::SIZE);
  List<String> none;
  ASSERT_EQ(save(none, dir.file("none.raw").c_str(), STORE_RAW), 0);
  EXPECT_EQ(dir.read("none.raw"), "");
}

TEST(RawStorage, StringsRoundTrip) {
  TempDir dir;
  List<String> saved = sample_strings();
  ASSERT_EQ(save(saved, dir.file("s.raw").c_str(), STORE_RAW), 0);
  List<String> loaded;
  loaded.append(String("held"));
  EXPECT_NE(load(loaded, dir.file("s.raw").c_str(), STORE_RAW), 0);  // read to the end
  std::vector<std::string> want = texts_of(saved);
  want.insert(want.begin(), "held");
  EXPECT_EQ(texts_of(loaded), want);
}

TEST(RawStorage, RecordsRoundTripInEveryField) {
  TempDir dir;
  List<HexRecord> saved = sample_records();
  // Fields that a text line can't carry: a wide address, a wide or negative
  // type, a length without a buffer, a checksum that was never computed.
  saved.append(HexRecord(0xFFFFFFFFu, 0, nullptr, -1));
  saved.append(HexRecord(0x12345, 3, nullptr, 300));
  saved.tail()->element.checksum = 0x5A;
  ASSERT_EQ(save(saved, dir.file("r.raw").c_str(), STORE_RAW), 0);
  List<HexRecord> loaded;
  load(loaded, dir.file("r.raw").c_str(), STORE_RAW);
  EXPECT_EQ(fields_of(loaded), fields_of(saved));
}

TEST(RawStorage, FileEntriesRoundTripInEveryPart) {
  TempDir dir;
  List<FileEntry> saved = sample_entries();
  ASSERT_EQ(save(saved, dir.file("e.raw").c_str(), STORE_RAW), 0);
  List<FileEntry> loaded;
  load(loaded, dir.file("e.raw").c_str(), STORE_RAW);
  EXPECT_EQ(parts_of(loaded), parts_of(saved));
}

TEST(RawStorage, AnElementThatDoesNotFitFailsTheSave) {
  TempDir dir;
  List<String> strings;
  strings.append(String("before"));
  strings.append(String(std::string(256, 'y').c_str()));
  strings.append(String("after"));
  // No cut element and no part of the list: no file where there was none,
  // the old bytes where there was one.
  EXPECT_NE(save(strings, dir.file("s.raw").c_str(), STORE_RAW), 0);
  EXPECT_FALSE(dir.exists("s.raw"));
  dir.write("s.raw", "old");
  EXPECT_NE(save(strings, dir.file("s.raw").c_str(), STORE_RAW), 0);
  EXPECT_EQ(dir.read("s.raw"), "old");
}

TEST(RawStorage, ImagesHoldNoAddressOfTheRun) {
  // Whole images, field by field: nothing in them depends on where the
  // element lay in memory.
  TempDir dir;
  List<HexRecord> records;
  const std::uint8_t data[2] = {0xAB, 0xCD};
  records.append(HexRecord(0x12345678u, 2, data, RECORD_END));
  ASSERT_EQ(save(records, dir.file("r.raw").c_str(), STORE_RAW), 0);
  std::string want("\x01"               // flags: it has a buffer
                   "\x02"               // length
                   "\x78\x56\x34\x12"   // address, low byte first
                   "\xB7"               // checksum: 0 - (02 + 56 + 78 + 01 + AB + CD)
                   "\x01\x00"           // type
                   "\xAB\xCD",          // data
                   11);
  want.resize(RawImage<HexRecord>::SIZE, '\0');  // the rest of the 255 data bytes
  EXPECT_EQ(dir.read("r.raw"), want);

  List<String> strings;
  strings.append(String("hi"));
  strings.append(String());
  ASSERT_EQ(save(strings, dir.file("s.raw").c_str(), STORE_RAW), 0);
  std::string text_image("\x01hi", 3);  // kind: a text, then the text
  text_image.resize(RawImage<String>::SIZE, '\0');
  std::string null_image(RawImage<String>::SIZE, '\0');  // kind: null
  EXPECT_EQ(dir.read("s.raw"), text_image + null_image);
}

// The list is built and saved in a child process only; this one never had
// its texts or buffers in memory.
TEST(RawStorage, AnotherProcessReadsTheImages) {
  TempDir dir;
  const std::string strings_file = dir.file("s.raw");
  const std::string records_file = dir.file("r.raw");
  const std::string entries_file = dir.file("e.raw");
  EXPECT_EXIT(
      {
        bool saved = save(sample_strings(), strings_file.c_str(), STORE_RAW) == 0 &&
                     save(sample_records(), records_file.c_str(), STORE_RAW) == 0 &&
                     save(sample_entries(), entries_file.c_str(), STORE_RAW) == 0;
        std::exit(saved ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  List<String> strings;
  load(strings, strings_file.c_str(), STORE_RAW);
  EXPECT_EQ(texts_of(strings), texts_of(sample_strings()));
  List<HexRecord> records;
  load(records, records_file.c_str(), STORE_RAW);
  EXPECT_EQ(fields_of(records), fields_of(sample_records()));
  List<FileEntry> entries;
  load(entries, entries_file.c_str(), STORE_RAW);
  EXPECT_EQ(parts_of(entries), parts_of(sample_entries()));
}

TEST(RawStorage, APartialImageAtTheEndIsIgnored) {
  TempDir dir;
  ASSERT_EQ(save(sample_records(), dir.file("r.raw").c_str(), STORE_RAW), 0);
  const std::string bytes = dir.read("r.raw");
  dir.write("cut.raw", bytes.substr(0, bytes.size() - 1));
  List<HexRecord> records;
  EXPECT_NE(load(records, dir.file("cut.raw").c_str(), STORE_RAW), 0);
  EXPECT_EQ(records.count(), 4u);
}

TEST(RawStorage, AnInvalidImageStopsTheLoad) {
  TempDir dir;
  ASSERT_EQ(save(sample_strings(), dir.file("s.raw").c_str(), STORE_RAW), 0);
  std::string bytes = dir.read("s.raw");
  bytes[RawImage<String>::SIZE] = '\x07';  // no such kind
  std::string unterminated = bytes.substr(0, RawImage<String>::SIZE);
  unterminated.replace(1, RawImage<String>::SIZE - 1, RawImage<String>::SIZE - 1, 'z');
  dir.write("bad_kind.raw", bytes);
  dir.write("no_nul.raw", unterminated);

  List<String> strings;
  EXPECT_NE(load(strings, dir.file("bad_kind.raw").c_str(), STORE_RAW), 0);
  EXPECT_EQ(texts_of(strings), std::vector<std::string>{"first"});
  List<String> none;
  EXPECT_NE(load(none, dir.file("no_nul.raw").c_str(), STORE_RAW), 0);
  EXPECT_TRUE(none.is_empty());
}

TEST(RawStorage, MissingFilesAndRefusedModes) {
  TempDir dir;
  List<HexRecord> records;
  EXPECT_NE(load(records, dir.file("missing.raw").c_str(), STORE_RAW), 0);
  EXPECT_TRUE(records.is_empty());
  EXPECT_NE(save(sample_records(), dir.file("no/dir.raw").c_str(), STORE_RAW), 0);
  EXPECT_NE(save(sample_records(), "/dev/full", STORE_RAW), 0);
  EXPECT_EQ(save(sample_entries(), dir.file("x.raw").c_str(), 2), -1);
  EXPECT_FALSE(dir.exists("x.raw"));
}

}  // namespace
