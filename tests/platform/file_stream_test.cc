// file_stream_test.cc - OutputFile: line ends, large texts in pieces, and
// the state that tells a stored file from a failed one.
#include "platform/file_stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

const char* const NAME = "file_stream_test.out";

std::string file_bytes(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string written(const std::string& text, FileMode mode) {
  OutputFile file(NAME, mode);
  file.stream() << text;
  EXPECT_EQ(0, file.close());
  std::string bytes = file_bytes(NAME);
  std::remove(NAME);
  return bytes;
}

TEST(OutputFile, TextModeWritesEveryLineFeedAsCrLf) {
  const struct {
    const char* text;
    const char* bytes;
  } cases[] = {
      {"", ""},
      {"a\nb\n", "a\r\nb\r\n"},
      {"\n\n", "\r\n\r\n"},
      {"no end", "no end"},
      {"lone\rcr\n", "lone\rcr\r\n"},  // a CR already there stays alone
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.bytes, written(c.text, FileMode::TEXT));
  }
}

// Texts far longer than the translation's piece and the first collecting
// block, with line feeds at every offset around a piece's edges and runs
// longer than a piece.
TEST(OutputFile, TextModeTranslatesLongTextsWhole) {
  for (std::size_t run : {1u, 43u, 32766u, 32767u, 32768u, 70000u}) {
    SCOPED_TRACE(run);
    std::string text;
    std::string expected;
    for (std::size_t k = 0; text.size() < 300000; ++k) {  // past 256 KiB
      const std::string line(run + k % 3, static_cast<char>('a' + k % 26));
      text += line + "\n";
      expected += line + "\r\n";
    }
    EXPECT_EQ(expected, written(text, FileMode::TEXT));
  }
}

TEST(OutputFile, RawModePassesBytesUnchanged) {
  const std::string text("a\nb\r\n\0c", 7);
  EXPECT_EQ(text, written(text, FileMode::RAW));
}

TEST(OutputFile, FlushAppendsWhatCameSinceTheLastFlush) {
  OutputFile file(NAME, FileMode::TEXT);
  file.stream() << "one\n";
  file.flush();
  file.stream() << "two\n";
  EXPECT_EQ(0, file.close());
  EXPECT_EQ("one\r\ntwo\r\n", file_bytes(NAME));
  std::remove(NAME);
}

TEST(OutputFile, UnopenableFileFailsAndStoresNothing) {
  OutputFile file("no_such_directory/x.hex", FileMode::TEXT);
  file.stream() << "lost\n";
  EXPECT_NE(0, file.close());
}

}  // namespace
