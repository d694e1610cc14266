// input_bytes.h - fusemill-derive's input file, read once and held whole.
#ifndef FUSEMILL_DERIVE_INPUT_BYTES_H
#define FUSEMILL_DERIVE_INPUT_BYTES_H

#include <cstddef>
#include <cstdint>
#include <istream>
#include <streambuf>

#include "platform/heap_allocator.h"

/// How reading the input ended.
enum class InputRead : std::uint8_t { READ, UNREADABLE, TOO_LARGE };

/// The bytes of the named file, read once: a pipe or a FIFO gives them only
/// once, so its kind and its content are both taken from what this holds.
class InputBytes {
 public:
  /// Reads the file, bytes unchanged, up to `limit` bytes: a file that holds
  /// more (or never ends) is TOO_LARGE and holds nothing; one that can't be
  /// opened or read is UNREADABLE and holds nothing.
  InputBytes(const char* name, std::uint64_t limit);
  InputBytes(const InputBytes&) = delete;
  InputBytes& operator=(const InputBytes&) = delete;

  InputRead status() const { return status_; }
  /// The system's reason why an UNREADABLE file couldn't be opened or read
  /// ("Is a directory"); empty otherwise.
  const char* failure() const { return failure_; }
  const char* data() const { return bytes_.data(); }
  std::size_t size() const { return bytes_.size(); }

  /// A stream of the bytes from the first, each call from the first again.
  std::istream& stream();

 private:
  // Serves the held bytes where they lie, without a copy.
  class View : public std::streambuf {
   public:
    void serve(const HeapString& bytes);

   protected:
    pos_type seekoff(off_type offset, std::ios::seekdir way, std::ios::openmode which) override;
    pos_type seekpos(pos_type position, std::ios::openmode which) override;
  };

  HeapString bytes_;
  View view_;
  std::istream stream_;
  InputRead status_;
  const char* failure_ = "";
};

#endif
