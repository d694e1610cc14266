// file_stream_posix.cc - OutputFile and InputFile on POSIX file descriptors.
#include "platform/file_stream.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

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

std::string to_crlf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char ch : text) {
    if (ch == '\n') out += '\r';
    out += ch;
  }
  return out;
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

OutputFile::OutputFile(const char* name, FileMode mode) : fd_(-1), mode_(mode) {
  if (name) fd_ = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) buffer_.setstate(std::ios::failbit | std::ios::badbit);
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) close();
}

void OutputFile::flush() {
  if (fd_ < 0 || !buffer_.good()) return;
  const std::string pending = buffer_.str();
  buffer_.str(std::string());
  const std::string bytes = mode_ == FileMode::TEXT ? to_crlf(pending) : pending;
  if (!write_all(fd_, bytes.data(), bytes.size())) buffer_.setstate(std::ios::badbit);
}

int OutputFile::close() {
  if (fd_ >= 0) {
    flush();
    if (::close(fd_) != 0) buffer_.setstate(std::ios::badbit);
    fd_ = -1;
  }
  return static_cast<int>(buffer_.rdstate());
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
