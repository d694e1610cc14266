// file_stream_test.cc - line-end translation and failures of file streams.
#include "platform/file_stream.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <set>
#include <string>

#include "platform/heap.h"
#include "test_support.h"
#include "test_platform.h"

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

// Bytes written as they are come after what the stream holds and are not
// translated; after a failed write nothing more is written.
TEST(OutputFile, BytesAsTheyAreFollowTheStreamUntranslated) {
  TempDir dir;
  OutputFile file(dir.file("mixed").c_str(), FileMode::TEXT);
  file.stream() << "a\n";
  file.write_as_is("b\n\r\n", 4);
  file.stream() << "c\n";
  EXPECT_EQ(file.close(), 0);
  EXPECT_EQ(dir.read("mixed"), "a\r\nb\n\r\nc\r\n");

  OutputFile full("/dev/full", FileMode::TEXT);
  full.write_as_is("x", 1);
  EXPECT_TRUE(full.stream().bad());
  EXPECT_NE(full.close(), 0);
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

// Each failure keeps the system's reason, worded alike on every platform;
// a file that was had gives none.
TEST(FileStreams, AFailureKeepsTheSystemsReason) {
  TempDir dir;
  ASSERT_TRUE(dir.write("plain", "x"));
  const struct {
    std::string name;
    const char* reason;
  } cases[] = {
      {dir.file("nodir/x"), "No such file or directory"},
      {dir.path(), "Is a directory"},
      {dir.file("plain"), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // Closed before the file is written: Windows replaces no file that is open.
      BoundedInputFile in(c.name.c_str(), 100);
      in.stream().get();
      EXPECT_STREQ(in.failure(), c.reason);
    }
    OutputFile out(c.name.c_str(), FileMode::TEXT);
    out.stream() << "data\n";
    EXPECT_EQ(out.close() == 0, *c.reason == '\0');
    EXPECT_STREQ(out.failure(), c.reason);
  }
  BoundedInputFile missing(dir.file("missing").c_str(), 100);
  EXPECT_STREQ(missing.failure(), "No such file or directory");
#ifndef _WIN32
  OutputFile full("/dev/full", FileMode::TEXT);
  full.stream() << "data\n";
  EXPECT_NE(full.close(), 0);
  EXPECT_STREQ(full.failure(), "No space left on device");
#endif
}

// The names in a directory, so a test can show what a store left there.
std::set<std::string> names_in(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    names.insert(entry.path().filename().string());
  return names;
}

#ifndef _WIN32
bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
#endif

TEST(OutputFile, TheTargetKeepsItsBytesUntilTheNewFileIsClosed) {
  FUSEMILL_POSIX_ONLY("symbolic links");
#ifndef _WIN32
  // Through a link into a subdirectory: the new file lies beside the file
  // the link points to, hidden, and is gone once it has taken its place.
  TempDir dir;
  ASSERT_TRUE(std::filesystem::create_directory(dir.file("sub")));
  dir.write("sub/real.hex", "old");
  std::filesystem::create_symlink("sub/real.hex", dir.file("link.hex"));
  OutputFile file(dir.file("link.hex").c_str(), FileMode::TEXT);
  file.stream() << "new\n";
  file.flush();
  EXPECT_EQ(dir.read("sub/real.hex"), "old");
  EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"link.hex", "sub"}));
  const std::set<std::string> while_open = names_in(dir.file("sub"));
  ASSERT_EQ(while_open.size(), 2u);
  const std::string made = *while_open.begin();  // '.' sorts before 'r'
  EXPECT_EQ(made.rfind(".real.hex.", 0), 0u) << made;
  EXPECT_EQ(dir.read("sub/" + made), "new\r\n");

  EXPECT_EQ(file.close(), 0);
  EXPECT_EQ(dir.read("sub/real.hex"), "new\r\n");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.hex")));
  EXPECT_EQ(names_in(dir.file("sub")), std::set<std::string>{"real.hex"});
#endif
}

TEST(OutputFile, AFailedStreamRemovesTheNewFileAndKeepsTheTarget) {
  // As when an element doesn't fit its image: the stream fails, not the system.
  TempDir dir;
  dir.write("out.hex", "old");
  {
    OutputFile file(dir.file("out.hex").c_str(), FileMode::RAW);
    file.stream() << "part";
    file.flush();
    file.stream().setstate(std::ios::failbit | std::ios::badbit);
    EXPECT_NE(file.close(), 0);
  }
  {
    OutputFile left_open(dir.file("out.hex").c_str(), FileMode::RAW);
    left_open.stream() << "part";
    left_open.stream().setstate(std::ios::badbit);
  }  // the destructor's close discards it the same way
  EXPECT_EQ(dir.read("out.hex"), "old");
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"out.hex"});
}

// A target with a second hard link is written in place: its bytes stay
// until the whole text is in hand, so a stream that fails first leaves
// both names as they were, and a longer or a shorter text replaces them
// exactly, with no old tail.
TEST(OutputFile, ATargetWrittenInPlaceChangesOnlyWhenTheWholeTextIsStored) {
  TempDir dir;
  dir.write("out.hex", "old bytes");
  std::error_code error;
  std::filesystem::create_hard_link(dir.file("out.hex"), dir.file("twin.hex"), error);
  ASSERT_FALSE(error) << error.message();
  {
    OutputFile file(dir.file("out.hex").c_str(), FileMode::RAW);
    file.stream() << std::string(3 * OutputFile::DRAIN_SIZE, 'x');
    file.flush();  // more than a buffer's worth, held
    EXPECT_EQ(dir.read("out.hex"), "old bytes");
    file.stream().setstate(std::ios::badbit);
    EXPECT_NE(file.close(), 0);
  }
  EXPECT_EQ(dir.read("out.hex"), "old bytes");
  for (const char* text : {"a longer text than before", "short"}) {
    SCOPED_TRACE(text);
    OutputFile file(dir.file("out.hex").c_str(), FileMode::TEXT);
    file.stream() << text << "\n";
    EXPECT_EQ(file.close(), 0);
    EXPECT_EQ(dir.read("out.hex"), std::string(text) + "\r\n");
    EXPECT_EQ(dir.read("twin.hex"), std::string(text) + "\r\n");
  }
  EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"out.hex", "twin.hex"}));
}

TEST(OutputFile, TheReplacementTakesTheTargetsModeAndOwner) {
  FUSEMILL_POSIX_ONLY("file modes and owners");
#ifndef _WIN32
  TempDir dir;
  dir.write("out.hex", "old");
  ASSERT_EQ(chmod(dir.file("out.hex").c_str(), 0604), 0);
  // Root can hand the target to another user, whom the replacement must
  // keep; anyone else keeps their own.
  const bool other_owner = geteuid() == 0;
  if (other_owner) {
    ASSERT_EQ(chown(dir.file("out.hex").c_str(), 65534, 65534), 0);
  }
  struct stat before;
  ASSERT_EQ(stat(dir.file("out.hex").c_str(), &before), 0);
  OutputFile file(dir.file("out.hex").c_str(), FileMode::RAW);
  file.stream() << "new";
  EXPECT_EQ(file.close(), 0);
  struct stat after;
  ASSERT_EQ(stat(dir.file("out.hex").c_str(), &after), 0);
  EXPECT_FALSE(same_file(before, after));  // replaced, not written in place
  EXPECT_EQ(after.st_mode & 07777, 0604u);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  if (other_owner) {
    EXPECT_EQ(after.st_uid, 65534u);
  }
  EXPECT_EQ(dir.read("out.hex"), "new");
#endif
}

TEST(OutputFile, TheFileOfStandardErrorIsWrittenInPlace) {
  FUSEMILL_POSIX_ONLY("descriptors moved onto standard error with dup2");
#ifndef _WIN32
  TempDir dir;
  dir.write("err.txt", "old text");
  const int saved = dup(2);
  ASSERT_GE(saved, 0);
  const int err = open(dir.file("err.txt").c_str(), O_WRONLY);
  ASSERT_GE(err, 0);
  ASSERT_EQ(dup2(err, 2), 2);
  close(err);
  int closed;
  {
    OutputFile file(dir.file("err.txt").c_str(), FileMode::RAW);
    file.stream() << "new";
    closed = file.close();
  }
  struct stat stream;
  struct stat named;
  const bool stated = fstat(2, &stream) == 0 && stat(dir.file("err.txt").c_str(), &named) == 0;
  dup2(saved, 2);
  close(saved);
  EXPECT_EQ(closed, 0);
  ASSERT_TRUE(stated);
  EXPECT_TRUE(same_file(stream, named));  // still the file standard error writes to
  EXPECT_EQ(dir.read("err.txt"), "new");
#endif
}

TEST(OutputFile, AFifoIsWrittenInPlace) {
  FUSEMILL_POSIX_ONLY("FIFOs");
#ifndef _WIN32
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0644), 0);
  // A reader that is already there, so that neither side waits.
  const int reader = open(dir.file("pipe").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  {
    OutputFile file(dir.file("pipe").c_str(), FileMode::TEXT);
    file.stream() << "a\nb\n";
    EXPECT_EQ(file.close(), 0);
  }
  char got[16];
  const ssize_t size = read(reader, got, sizeof got);
  close(reader);
  EXPECT_EQ(std::string(got, size > 0 ? static_cast<std::size_t>(size) : 0u), "a\r\nb\r\n");
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"pipe"});
#endif
}

TEST(OutputFile, TwoWritersOfOneTargetEachLeaveAWholeText) {
  // Each gets a new file of its own; the last to close wins, whole.
  TempDir dir;
  dir.write("out.hex", "old");
  OutputFile first(dir.file("out.hex").c_str(), FileMode::RAW);
  OutputFile second(dir.file("out.hex").c_str(), FileMode::RAW);
  first.stream() << std::string(50000, 'a');
  second.stream() << std::string(40000, 'b');
  first.flush();
  second.flush();
  EXPECT_EQ(names_in(dir.path()).size(), 3u);
  EXPECT_EQ(second.close(), 0);
  EXPECT_EQ(dir.read("out.hex"), std::string(40000, 'b'));
  EXPECT_EQ(first.close(), 0);
  EXPECT_EQ(dir.read("out.hex"), std::string(50000, 'a'));
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"out.hex"});
}

TEST(NamesOneFile, TellsOneFileUnderEveryNameFromTwoFiles) {
  TempDir dir;
  ASSERT_TRUE(dir.write("dump.bin", "chip"));
  ASSERT_TRUE(dir.write("other.bin", "chip"));  // the same bytes, another file
  ASSERT_TRUE(dir.make_dir("sub"));
  std::error_code error;
  std::filesystem::create_hard_link(dir.file("dump.bin"), dir.file("twin.bin"), error);
  const bool linked = !error;
#ifdef _WIN32
  const bool symlinked = false;  // a symbolic link needs rights a user seldom has
#else
  const bool symlinked = dir.make_symlink("dump.bin", "link.bin");
#endif
  const struct {
    const char* why;
    std::string a, b;
    bool one;
    bool skip;
  } cases[] = {
      {"the same name", dir.file("dump.bin"), dir.file("dump.bin"), true, false},
      {"another spelling of the name", dir.file("sub/../dump.bin"), dir.file("dump.bin"), true,
       false},
      {"a hard link", dir.file("twin.bin"), dir.file("dump.bin"), true, !linked},
      {"a symbolic link", dir.file("link.bin"), dir.file("dump.bin"), true, !symlinked},
      {"two files of the same bytes", dir.file("other.bin"), dir.file("dump.bin"), false, false},
      {"a name of no file", dir.file("none.bin"), dir.file("dump.bin"), false, false},
      {"two names of no file", dir.file("none.bin"), dir.file("none.bin"), false, false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.why);
    if (row.skip) continue;
    EXPECT_EQ(names_one_file(row.a.c_str(), row.b.c_str()), row.one);
    EXPECT_EQ(names_one_file(row.b.c_str(), row.a.c_str()), row.one);
  }
}

TEST(FileStreamDeathTest, BuffersComeFromTheObjectAllocation) {
  // The allocation hook reaches the buffers of both streams: no buffer can
  // fail past the out-of-memory message.
  TempDir dir;
  const std::string text(100, 't');  // past what a short text holds inside itself
  dir.write("in.txt", text);
  const std::string in = dir.file("in.txt");
  const std::string out = dir.file("out.txt");
  for (bool reading : {true, false}) {
    SCOPED_TRACE(reading ? "input" : "output");
    EXPECT_EXIT(
        {
          console_to_stderr();
          std::set_new_handler(nullptr);
          heap_fail_after(0);
          if (reading) {
            InputFile file(in.c_str(), FileMode::TEXT);
          } else {
            OutputFile file(out.c_str(), FileMode::TEXT);
            file.stream() << text;
          }
          heap_fail_after(-1);
          std::exit(0);
        },
        testing::ExitedWithCode(1), "^\nerror : out of memory\n$");
  }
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

// A file read in pieces of 64 KiB: served up to the limit, told when it
// held more, and read again from the start.
TEST(BoundedInputFile, ServesUpToItsLimitAndTellsOfMore) {
  TempDir dir;
  std::string bytes;
  for (std::size_t k = 0; k < 200000; ++k) bytes += static_cast<char>('a' + k % 23);
  dir.write("f", bytes);
  struct Case {
    std::uint64_t limit;
    std::size_t served;
    bool passed;
  } cases[] = {
      {1000000, 200000, false},  // the whole file, over several pieces
      {200000, 200000, false},   // exactly the file: nothing more to tell
      {199999, 199999, true},
      {100, 100, true},  // within the first piece
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    BoundedInputFile file(dir.file("f").c_str(), c.limit);
    ASSERT_TRUE(file.is_open());
    std::string got((std::istreambuf_iterator<char>(file.stream())), {});
    EXPECT_EQ(got, bytes.substr(0, c.served));
    EXPECT_EQ(file.passed_limit(), c.passed);
    EXPECT_FALSE(file.read_failed());
    // Back to the start, from the first piece or by a seek of the file.
    ASSERT_EQ(file.stream().rdbuf()->pubseekpos(0, std::ios::in), std::streampos(0));
    std::string again((std::istreambuf_iterator<char>(file.stream())), {});
    EXPECT_EQ(again, got);
  }
  BoundedInputFile missing(dir.file("missing").c_str(), 10);
  EXPECT_FALSE(missing.is_open());
  EXPECT_TRUE(missing.stream().bad());
}

}  // namespace
