// file_stream_test.cc - line-end translation and failures of file streams.
#include "platform/file_stream.h"

#include <gtest/gtest.h>

#include <string>

#include "temp_dir.h"

namespace {

TEST(OutputFile, TextModeWritesCrLfAndRawModeBytesAsTheyAre) {
  TempDir dir;
  {
    OutputFile text(dir.file("t").c_str(), FileMode::TEXT);
    text.stream() << "a\nb\r\n\n";
    EXPECT_EQ(text.close(), 0);
  }
  {
    OutputFile raw(dir.file("r").c_str(), FileMode::RAW);
    raw.stream() << "a\nb";
    raw.flush();
    raw.stream() << "\r\n";
    EXPECT_EQ(raw.close(), 0);
  }
  EXPECT_EQ(dir.read("t"), "a\r\nb\r\r\n\r\n");
  EXPECT_EQ(dir.read("r"), "a\nb\r\n");
}

// Texts far longer than any buffer of the writer, with line feeds at every
// offset around its edges and runs longer than one.
TEST(OutputFile, TextModeTranslatesLongTextsWhole) {
  TempDir dir;
  for (std::size_t run : {1u, 43u, 16383u, 16384u, 16385u, 32768u, 70000u}) {
    SCOPED_TRACE(run);
    std::string text;
    std::string expected;
    for (std::size_t k = 0; text.size() < 300000; ++k) {
      const std::string line(run + k % 3, static_cast<char>('a' + k % 26));
      text += line + "\n";
      expected += line + "\r\n";
    }
    OutputFile file(dir.file("long").c_str(), FileMode::TEXT);
    file.stream() << text;
    EXPECT_EQ(file.close(), 0);
    EXPECT_EQ(dir.read("long"), expected);
  }
}

TEST(OutputFile, OpenFailureLeavesTheStreamFailedAndBad) {
  TempDir dir;
  OutputFile file(dir.file("missing/x").c_str(), FileMode::TEXT);
  EXPECT_TRUE(file.stream().fail());
  EXPECT_TRUE(file.stream().bad());
  EXPECT_NE(file.close(), 0);
}

TEST(OutputFile, LateWriteFailureIsReported) {
  OutputFile file("/dev/full", FileMode::TEXT);
  file.stream() << "data\n";
  EXPECT_TRUE(file.stream().good());  // nothing has reached the device yet
  EXPECT_NE(file.close(), 0);
}

TEST(InputFile, TextModeReadsCrLfAsLf) {
  TempDir dir;
  dir.write("f", "a\r\nb\rc\r\r\n\r");
  InputFile text(dir.file("f").c_str(), FileMode::TEXT);
  ASSERT_TRUE(text.is_open());
  std::string got((std::istreambuf_iterator<char>(text.stream())), {});
  EXPECT_EQ(got, "a\nb\rc\r\n\r");
  InputFile raw(dir.file("f").c_str(), FileMode::RAW);
  std::string bytes((std::istreambuf_iterator<char>(raw.stream())), {});
  EXPECT_EQ(bytes, "a\r\nb\rc\r\r\n\r");
}

TEST(InputFile, MissingFileOrDirectoryIsNotOpen) {
  TempDir dir;
  for (const std::string& name : {dir.file("missing"), dir.path()}) {
    SCOPED_TRACE(name);
    InputFile file(name.c_str(), FileMode::TEXT);
    EXPECT_FALSE(file.is_open());
    EXPECT_TRUE(file.stream().fail());
    EXPECT_TRUE(file.stream().bad());
  }
  EXPECT_FALSE(dir.exists("missing"));  // reading never creates
}

}  // namespace
