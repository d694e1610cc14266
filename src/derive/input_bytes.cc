// input_bytes.cc - reading fusemill-derive's input whole, in pieces, up to its limit.
#include "derive/input_bytes.h"

#include "platform/file_stream.h"

// Also rewinds, as the get pointer goes back to the first byte. The bytes aren't copied: they must
// stay in place while the view is read.
void InputBytes::View::serve(const HeapString& bytes) {
  // The stream only reads: the get area may point into the constant text.
  char* begin = const_cast<char*>(bytes.data());
  setg(begin, begin, begin + bytes.size());
}

InputBytes::View::pos_type InputBytes::View::seekoff(off_type offset, std::ios::seekdir way,
                                                    std::ios::openmode which) {
  const off_type size = egptr() - eback();
  off_type at = offset;
  if (way == std::ios::cur) at += gptr() - eback();
  if (way == std::ios::end) at += size;
  // The end itself is a valid position. Of 100 bytes, -10 from the end gives 90, while +1 gives
  // 101 and fails with the position unmoved.
  if (!(which & std::ios::in) || at < 0 || at > size) return pos_type(off_type(-1));
  setg(eback(), eback() + at, egptr());
  return pos_type(at);
}

InputBytes::View::pos_type InputBytes::View::seekpos(pos_type position,
                                                    std::ios::openmode which) {
  return seekoff(off_type(position), std::ios::beg, which);
}

InputBytes::InputBytes(const char* name, std::uint64_t limit)
    : stream_(&view_), status_(InputRead::READ) {
  BoundedInputFile file(name, limit);
  if (!file.is_open()) {
    status_ = InputRead::UNREADABLE;
    failure_ = file.failure();
  } else {
    char piece[16 * 1024];
    for (;;) {
      file.stream().read(piece, sizeof piece);
      const std::streamsize got = file.stream().gcount();
      // The last, short piece sets the stream's fail bit but still has a count, so it is appended,
      // and the next read gives 0.
      if (got <= 0) break;
      bytes_.append(piece, static_cast<std::size_t>(got));
    }
    if (file.read_failed()) {
      status_ = InputRead::UNREADABLE;
      failure_ = file.failure();
    } else if (file.passed_limit()) {
      status_ = InputRead::TOO_LARGE;
    }
  }
  // Swapping with a temporary releases the partial bytes, so after a failure the stream is empty.
  if (status_ != InputRead::READ) HeapString().swap(bytes_);
  stream();
}

std::istream& InputBytes::stream() {
  view_.serve(bytes_);
  // A reader that reached the end left its state bits set, and rewinding the view doesn't reset
  // them.
  stream_.clear();
  return stream_;
}
