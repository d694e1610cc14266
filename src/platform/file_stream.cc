// file_stream.cc - what OutputFile and InputFile do alike on every platform.
#include "platform/file_stream.h"

#include <cerrno>

#include "platform/descriptor.h"
#include "platform/line_ends.h"

// Opening the target (open_target) and putting the new file in its place
// (finish_replacement) are the platform's own: file_stream_<platform>.cc.

namespace {

// Appends everything up to the end of the file; false on a read failure.
bool read_all(int fd, HeapString& out) {
  char chunk[65536];
  for (;;) {
    const long got = descriptor_read_some(fd, chunk, sizeof chunk);
    if (got < 0) return false;
    if (got == 0) return true;
    out.append(chunk, static_cast<std::size_t>(got));
  }
}

}  // namespace

OutputFile::OutputFile(const char* name, FileMode mode)
    : stream_(&collected_), fd_(-1), target_fd_(-1), mode_(mode), whole_(false) {
  if (name) open_target(name);
  if (fd_ < 0) {
    // The open's own reason, left by the last call that failed.
    if (name) fail(errno, name);
    stream_.setstate(std::ios::failbit | std::ios::badbit);
  }
}

void OutputFile::fail(int error, const char* name) {
  if (!*failure_ && error != 0) failure_ = file_error_text(error, name);
  stream_.setstate(std::ios::badbit);
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) close();
}

void OutputFile::flush() {
  if (fd_ < 0 || !stream_.good()) return;
  const char* begin = collected_.begin();
  const char* end = collected_.end();
  const auto to_file = [this](const char* bytes, std::size_t size) { return put(bytes, size); };
  const bool written = mode_ == FileMode::TEXT
                           ? write_crlf(begin, end, to_file)
                           : to_file(begin, static_cast<std::size_t>(end - begin));
  const int error = errno;
  collected_.pubseekpos(0, std::ios::out);  // keeps the buffer for what comes next
  if (!written) fail(error);
}

void OutputFile::write_as_is(const char* bytes, std::size_t size) {
  flush();
  if (fd_ < 0 || !stream_.good()) return;
  if (!put(bytes, size)) fail(errno);
}

// Bytes go straight to the descriptor or, when whole_, into held_ until close() writes them over
// the target in one go.
bool OutputFile::put(const char* bytes, std::size_t size) {
  if (!whole_) return descriptor_write_all(fd_, bytes, size);
  held_.append(bytes, size);  // no memory for it ends the run, the file untouched
  return true;
}

void OutputFile::drain() {
  if (collected_.end() - collected_.begin() >= static_cast<std::ptrdiff_t>(DRAIN_SIZE)) flush();
}

int OutputFile::close() {
  if (fd_ >= 0) {
    flush();
    // A stream that failed before leaves a file written in place untouched.
    if (whole_ && stream_.good() && !descriptor_write_whole(fd_, held_.data(), held_.size())) {
      fail(errno);
    }
    if (!descriptor_close(fd_)) fail(errno);
    fd_ = -1;
    if (!new_name_.empty()) finish_replacement();
  }
  return static_cast<int>(stream_.rdstate());
}

InputFile::InputFile(const char* name, FileMode mode) : open_(false) {
  const int fd = name ? descriptor_open_read(name) : -1;
  HeapString bytes;
  if (fd >= 0) {
    open_ = read_all(fd, bytes);
    descriptor_close(fd);
  }
  if (!open_) {
    buffer_.setstate(std::ios::failbit | std::ios::badbit);
    return;
  }
  buffer_.str(mode == FileMode::TEXT ? from_crlf(bytes) : bytes);
}

BoundedInputFile::BoundedInputFile(const char* name, std::uint64_t limit) : stream_(&pieces_) {
  pieces_.fd = name ? descriptor_open_read(name) : -1;
  pieces_.limit = limit;
  if (pieces_.fd < 0) {
    pieces_.reason = file_error_text(name ? errno : ENOENT, name);
    stream_.setstate(std::ios::failbit | std::ios::badbit);
  }
}

BoundedInputFile::~BoundedInputFile() {
  if (pieces_.fd >= 0) descriptor_close(pieces_.fd);
}

BoundedInputFile::Pieces::int_type BoundedInputFile::Pieces::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (fd < 0 || passed_limit || failed) return traits_type::eof();
  served += static_cast<std::uint64_t>(egptr() - eback());
  if (egptr() != eback()) first_held = false;
  // One byte past the limit is asked for, so that a file of exactly the
  // limit is told from a larger one.
  const std::uint64_t left = limit - served;
  const std::uint64_t room = left < sizeof piece ? left + 1 : sizeof piece;
  const long got = descriptor_read_some(fd, piece, static_cast<std::size_t>(room));
  if (got < 0) {
    failed = true;
    reason = file_error_text(errno, nullptr);
  }
  std::size_t kept = got > 0 ? static_cast<std::size_t>(got) : 0;
  if (served + kept > limit) {
    passed_limit = true;
    kept = static_cast<std::size_t>(limit - served);
  }
  setg(piece, piece, piece + kept);
  return kept > 0 ? traits_type::to_int_type(*gptr()) : traits_type::eof();
}

BoundedInputFile::Pieces::pos_type BoundedInputFile::Pieces::seekoff(off_type offset,
                                                                    std::ios::seekdir way,
                                                                    std::ios::openmode which) {
  // Only seeks from the start are supported, so tellg(), which asks for the current position, gets
  // -1.
  if (way == std::ios::beg) return seekpos(pos_type(offset), which);
  return pos_type(off_type(-1));
}

BoundedInputFile::Pieces::pos_type BoundedInputFile::Pieces::seekpos(pos_type position,
                                                                    std::ios::openmode which) {
  if (position != pos_type(0) || !(which & std::ios::in) || fd < 0) return pos_type(off_type(-1));
  if (first_held) {
    setg(piece, piece, egptr());
    return position;
  }
  if (!descriptor_rewind(fd)) return pos_type(off_type(-1));
  served = 0;
  first_held = true;
  passed_limit = false;
  failed = false;
  reason = "";
  setg(piece, piece, piece);
  return position;
}
