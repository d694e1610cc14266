// file_stream.h - named files as C++ streams, in text mode or raw.
#ifndef FUSEMILL_PLATFORM_FILE_STREAM_H
#define FUSEMILL_PLATFORM_FILE_STREAM_H

#include <sstream>

/// TEXT turns every line feed written into CR LF and every CR LF read into a
/// line feed (a lone CR stays a character); RAW passes bytes unchanged.
enum class FileMode { TEXT, RAW };

/// A file opened for writing: an existing file is emptied, a missing one is
/// created with mode 0644 (less the umask). Writes collect in `stream()` and
/// reach the file at `flush()` and `close()`, translated there in pieces, so
/// the collected text is never copied whole. When the file can't be opened
/// the stream starts failed and bad, so every write is skipped.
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
  /// Flushes and closes. Returns the stream's state afterwards, with badbit
  /// set when the system reports a failure at close: 0 means all was stored.
  int close();

 private:
  // A string buffer whose collected bytes can be read where they lie.
  class Collected : public std::stringbuf {
   public:
    Collected() : std::stringbuf(std::ios::out) {}
    const char* begin() const { return pbase(); }
    const char* end() const { return pptr(); }
  };

  Collected collected_;
  std::ostream stream_;
  int fd_;
  FileMode mode_;
};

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
  std::istringstream buffer_;
  bool open_;
};

#endif
