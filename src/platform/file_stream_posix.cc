// file_stream_posix.cc - OutputFile and InputFile on POSIX file descriptors.
#include "platform/file_stream.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

bool write_all(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, bytes, size);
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
    ssize_t got = ::read(fd, chunk, sizeof chunk);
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
  if (name) fd_ = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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

void OutputFile::write_as_is(const char* bytes, std::size_t size) {
  flush();
  if (fd_ < 0 || !stream_.good()) return;
  if (!write_all(fd_, bytes, size)) stream_.setstate(std::ios::badbit);
}

void OutputFile::drain() {
  if (collected_.end() - collected_.begin() >= static_cast<std::ptrdiff_t>(DRAIN_SIZE)) flush();
}

int OutputFile::close() {
  if (fd_ >= 0) {
    flush();
    if (::close(fd_) != 0) stream_.setstate(std::ios::badbit);
    fd_ = -1;
  }
  return static_cast<int>(stream_.rdstate());
}

InputFile::InputFile(const char* name, FileMode mode) : open_(false) {
  int fd = name ? ::open(name, O_RDONLY | O_CLOEXEC) : -1;
  std::string bytes;
  if (fd >= 0) {
    open_ = read_all(fd, bytes);
    ::close(fd);
  }
  if (!open_) {
    buffer_.setstate(std::ios::failbit | std::ios::badbit);
    return;
  }
  buffer_.str(mode == FileMode::TEXT ? from_crlf(bytes) : bytes);
}
