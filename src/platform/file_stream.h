// file_stream.h - named files as C++ streams, in text mode or raw.
#ifndef FUSEMILL_PLATFORM_FILE_STREAM_H
#define FUSEMILL_PLATFORM_FILE_STREAM_H

#include <cstdint>
#include <istream>
#include <ostream>
#include <streambuf>

#include "platform/heap_allocator.h"

/// TEXT turns every line feed written into CR LF and every CR LF read into a
/// line feed (a lone CR stays a character); RAW passes bytes unchanged.
enum class FileMode { TEXT, RAW };

/// A file opened for writing. Writes collect in `stream()` and reach the
/// file at `flush()` and `close()`, translated there in pieces, so the
/// collected text is never copied whole.
///
/// The text goes to a new file beside the target, which replaces the target
/// at `close()` only when all of it was written and closed without error; on
/// any failure the new file is removed and an existing target keeps every
/// byte. The new file takes an existing target's permission bits and owner;
/// a missing target is created with mode 0644 (less the umask). A symbolic
/// link stays a link: the file it points to is replaced, or created when
/// the link dangles. Where a replacement would change more than the bytes or
/// can't be made (a target with more than one hard link, an owner that
/// can't be kept, a name that is no regular file, the file of the standard
/// output or error, a directory that takes no new file), the target is
/// written in place. A regular file written in place keeps its bytes while
/// the text collects in memory, and takes it whole at `close()`: the room
/// for it made sure of first (a full disk or a size limit then fails with
/// the file exactly as it was), then written from the start and the file
/// cut to its length. A target that can't be opened for
/// writing is never replaced. When the file can't be opened the stream
/// starts failed and bad, so every write is skipped. A size limit of the
/// process makes a write fail (the first open turns off any signal that
/// would end the process there instead).
class OutputFile {
 public:
  OutputFile(const char* name, FileMode mode);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::ostream& stream() { return stream_; }

  /// Writes what the stream holds to the file; a failed write sets badbit.
  void flush();
  /// Writes bytes already in the file's form (no line-end translation)
  /// after what the stream holds; a failed write sets badbit, and nothing is
  /// written once the stream is not good.
  void write_as_is(const char* bytes, std::size_t size);
  /// Flushes once the stream holds DRAIN_SIZE bytes or more, so that a
  /// writer of many small pieces keeps only one buffer's worth in memory.
  void drain();
  static const std::size_t DRAIN_SIZE = 16 * 1024;
  /// Flushes and closes, then puts the new file in the target's place.
  /// Returns the stream's state afterwards, with badbit set when the system
  /// reports a failure at close or at the replacement: 0 means all was
  /// stored. The destructor closes a file left open the same way.
  int close();

  /// The system's reason for the first failure of the open, a write, the
  /// close or the replacement ("Permission denied"); empty while none failed.
  const char* failure() const { return failure_; }

 private:
  // A string buffer whose collected bytes can be read where they lie.
  class Collected : public HeapStringBuf {
   public:
    Collected() : HeapStringBuf(std::ios::out) {}
    const char* begin() const { return pbase(); }
    const char* end() const { return pptr(); }
  };

  void open_target(const char* name);
  void finish_replacement();
  bool put(const char* bytes, std::size_t size);
  // Marks the stream bad and keeps the reason of its first failure.
  void fail(int error, const char* name = nullptr);

  Collected collected_;
  std::ostream stream_;
  int fd_;         // the file written: the new one, or the target in place
  int target_fd_;  // an existing target kept open while its replacement is written
  HeapString new_name_;     // empty when writing in place
  HeapString target_name_;  // what the new file replaces: a link's end, not the link
  FileMode mode_;
  bool whole_;       // a regular file written in place: the text is held until close
  HeapString held_;  // the file's bytes so far, when whole_
  const char* failure_ = "";
};

/// Removes the new file of an OutputFile not yet put in its target's place,
/// if there is one: the fatal path calls it, so that a run ended there
/// leaves no file behind. An interrupt, a termination or a hangup
/// (SIGINT, SIGTERM, SIGHUP) in that time does the same before it ends the
/// process as it would have; one that was ignored stays ignored.
void remove_unfinished_file();

#ifdef FUSEMILL_TEST_HOOKS
/// Test hook, only in builds for tests and fuzz targets: a function called
/// with the new file's name just after it was created, before anything is
/// written to it. Null (the default) removes it.
typedef void (*NewFileHook)(const char* new_name);
void set_new_file_hook(NewFileHook hook);
#endif

/// A file opened for reading without creating it. The whole file is read at
/// open, so `stream()` serves it from memory. When the file can't be opened
/// or read, `is_open()` is false and the stream is failed and bad.
class InputFile {
 public:
  InputFile(const char* name, FileMode mode);
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool is_open() const { return open_; }
  std::istream& stream() { return buffer_; }

 private:
  HeapInputStringStream buffer_;
  bool open_;
};

/// A file opened for reading without creating it, bytes unchanged, read a
/// piece at a time as its stream is consumed: a file of any size, or one
/// that never ends (/dev/zero), costs one piece of memory. At most `limit`
/// bytes are served; the stream then ends, and `passed_limit()` tells
/// whether the file held more. A failed read ends the stream too, and
/// `read_failed()` tells of it. The stream goes back to the start
/// (pubseekpos(0)) while its first piece is still held, or where the file
/// can seek; elsewhere that seek fails. When the file can't be opened,
/// `is_open()` is false and the stream is failed and bad.
class BoundedInputFile {
 public:
  BoundedInputFile(const char* name, std::uint64_t limit);
  ~BoundedInputFile();
  BoundedInputFile(const BoundedInputFile&) = delete;
  BoundedInputFile& operator=(const BoundedInputFile&) = delete;

  bool is_open() const { return pieces_.fd >= 0; }
  std::istream& stream() { return stream_; }
  bool passed_limit() const { return pieces_.passed_limit; }
  bool read_failed() const { return pieces_.failed; }
  /// The system's reason why the file couldn't be opened or read ("No such
  /// file or directory", "Is a directory"); empty while neither failed.
  const char* failure() const { return pieces_.reason; }

 private:
  class Pieces : public std::streambuf {
   public:
    Pieces() { setg(piece, piece, piece); }

    int fd = -1;
    std::uint64_t limit = 0;
    std::uint64_t served = 0;  // bytes of the file before the piece held
    bool first_held = true;    // the piece held is the file's first
    bool passed_limit = false;
    bool failed = false;
    const char* reason = "";
    char piece[64 * 1024];

   protected:
    int_type underflow() override;
    pos_type seekoff(off_type offset, std::ios::seekdir way, std::ios::openmode which) override;
    pos_type seekpos(pos_type position, std::ios::openmode which) override;
  };

  Pieces pieces_;
  std::istream stream_;
};

/// True when both names lead to one existing file, so that writing the one
/// would overwrite the other: the same device and inode on POSIX (through
/// links, hard or symbolic), the same volume and file index on Windows, or
/// there, where those can't be had, the same full name. False when either
/// names no file.
bool names_one_file(const char* a, const char* b);

/// True where a reserved name opens a device in any directory and with any
/// extension ("aux.hex", "out\com1"), so that an OutputFile of that name
/// writes to the device: Windows. False on POSIX, where such a name is a
/// file like any other.
bool reserved_names_open_devices();

#endif
