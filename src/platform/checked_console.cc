// checked_console.cc - standard output through a buffer that remembers the first failed write.
#include "platform/checked_console.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <streambuf>
#include <string>

#include "platform/console.h"
#include "platform/descriptor.h"

namespace {

const int STANDARD_OUTPUT = 1;
const int STANDARD_ERROR = 2;

// Collects the bytes and writes them to standard output in blocks; after a
// failure it takes no more, so the stream turns bad and later writes cost
// nothing.
class CheckedBuffer : public std::streambuf {
 public:
  CheckedBuffer() { setp(block_, block_ + sizeof block_); }

  // Writes what is collected; false once any write failed.
  bool drain() {
    if (error_ != 0) return false;
    const std::size_t size = static_cast<std::size_t>(pptr() - pbase());
    setp(block_, block_ + sizeof block_);
    if (size == 0) return true;
    errno = 0;
    if (descriptor_write_all(STANDARD_OUTPUT, block_, size)) return true;
    error_ = errno != 0 ? errno : EIO;
    setp(block_, block_);  // no room: every later byte goes to overflow, which refuses it
    return false;
  }
  bool close() {
    if (!drain()) return false;
    errno = 0;
    if (descriptor_close(STANDARD_OUTPUT)) return true;
    error_ = errno != 0 ? errno : EIO;
    return false;
  }
  int error() const { return error_; }

 protected:
  int_type overflow(int_type ch) override {
    if (!drain()) return traits_type::eof();
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);
    return ch;
  }
  int sync() override { return drain() ? 0 : -1; }

 private:
  char block_[64 * 1024];
  int error_ = 0;
};

// Never destroyed: the standard streams are flushed at exit, after every
// static object of ours would be gone.
alignas(CheckedBuffer) unsigned char g_storage[sizeof(CheckedBuffer)];
CheckedBuffer* g_buffer = nullptr;

}  // namespace

void check_console_writes() {
  if (g_buffer) return;
  std::ostream& out = console();
  out.flush();
  g_buffer = new (g_storage) CheckedBuffer;
  out.rdbuf(g_buffer);
}

ConsoleEnd finish_console(const char*& reason) {
  reason = "";
  if (!g_buffer) return ConsoleEnd::WRITTEN;
  if (g_buffer->close()) return ConsoleEnd::WRITTEN;
  if (g_buffer->error() == EPIPE) return ConsoleEnd::CLOSED;
  reason = std::strerror(g_buffer->error());
  return ConsoleEnd::FAILED;
}

int console_exit_code(const char* program, int code) {
  const char* reason = "";
  switch (finish_console(reason)) {
    case ConsoleEnd::WRITTEN:
      return code;
    case ConsoleEnd::CLOSED:
      return 2;
    case ConsoleEnd::FAILED:
      break;
  }
  write_standard_error((std::string(program) + ": error: can't write the output: " + reason + "\n").c_str());
  return 2;
}

void write_standard_error(const char* text) {
  descriptor_write_all(STANDARD_ERROR, text, std::strlen(text));
}
