// file_stream_win.cc - OutputFile and InputFile on the C runtime's binary-mode handles.
#include "platform/file_stream.h"

#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

namespace {

// The runtime's text mode would turn our CR LF into CR CR LF and end every
// read at a Ctrl-Z: files are opened binary and translated here.
const int BINARY = _O_BINARY | _O_NOINHERIT;

// One call takes at most an int's worth of bytes.
const std::size_t MAX_CALL = 1u << 30;

bool write_all(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const unsigned count = static_cast<unsigned>(size < MAX_CALL ? size : MAX_CALL);
    const int written = ::_write(fd, bytes, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Writes the bytes with every line feed turned into CR LF, a piece at a
// time through a fixed buffer.
bool write_crlf(int fd, const char* from, const char* end) {
  char piece[16384];
  std::size_t used = 0;
  while (from < end) {
    const char* lf = static_cast<const char*>(std::memchr(from, '\n', end - from));
    const char* run_end = lf ? lf : end;
    while (from < run_end) {
      if (used == sizeof piece) {
        if (!write_all(fd, piece, used)) return false;
        used = 0;
      }
      const std::size_t room = sizeof piece - used;
      const std::size_t run = static_cast<std::size_t>(run_end - from);
      const std::size_t take = run < room ? run : room;
      std::memcpy(piece + used, from, take);
      used += take;
      from += take;
    }
    if (!lf) break;
    if (sizeof piece - used < 2) {
      if (!write_all(fd, piece, used)) return false;
      used = 0;
    }
    piece[used++] = '\r';
    piece[used++] = '\n';
    ++from;
  }
  return write_all(fd, piece, used);
}

// Only the pair CR LF shrinks; a CR before anything else stays.
std::string from_crlf(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    out += bytes[i];
  }
  return out;
}

bool read_all(int fd, std::string& out) {
  char chunk[65536];
  for (;;) {
    const int got = ::_read(fd, chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) return true;
    out.append(chunk, static_cast<std::size_t>(got));
  }
}

}  // namespace

OutputFile::OutputFile(const char* name, FileMode mode)
    : stream_(&collected_), fd_(-1), mode_(mode) {
  // Windows keeps only the owner's write bit: 0644 is a file that may be written.
  if (name) fd_ = ::_open(name, _O_WRONLY | _O_CREAT | _O_TRUNC | BINARY, _S_IREAD | _S_IWRITE);
  if (fd_ < 0) stream_.setstate(std::ios::failbit | std::ios::badbit);
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) close();
}

void OutputFile::flush() {
  if (fd_ < 0 || !stream_.good()) return;
  const char* begin = collected_.begin();
  const char* end = collected_.end();
  const bool written = mode_ == FileMode::TEXT
                           ? write_crlf(fd_, begin, end)
                           : write_all(fd_, begin, static_cast<std::size_t>(end - begin));
  collected_.pubseekpos(0, std::ios::out);  // keeps the buffer for what comes next
  if (!written) stream_.setstate(std::ios::badbit);
}

void OutputFile::drain() {
  if (collected_.end() - collected_.begin() >= static_cast<std::ptrdiff_t>(DRAIN_SIZE)) flush();
}

int OutputFile::close() {
  if (fd_ >= 0) {
    flush();
    if (::_close(fd_) != 0) stream_.setstate(std::ios::badbit);
    fd_ = -1;
  }
  return static_cast<int>(stream_.rdstate());
}

InputFile::InputFile(const char* name, FileMode mode) : open_(false) {
  int fd = name ? ::_open(name, _O_RDONLY | BINARY) : -1;
  std::string bytes;
  if (fd >= 0) {
    open_ = read_all(fd, bytes);
    ::_close(fd);
  }
  if (!open_) {
    buffer_.setstate(std::ios::failbit | std::ios::badbit);
    return;
  }
  buffer_.str(mode == FileMode::TEXT ? from_crlf(bytes) : bytes);
}
