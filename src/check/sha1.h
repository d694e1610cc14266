// sha1.h - the SHA-1 digest of bytes, as dump archives identify a chip's contents.
#ifndef FUSEMILL_CHECK_SHA1_H
#define FUSEMILL_CHECK_SHA1_H

#include <cstddef>
#include <cstdint>
#include <string>

/// SHA-1 of a message given in pieces of any length.
class Sha1 {
 public:
  Sha1();

  /// Adds `size` bytes to the message.
  void add(const std::uint8_t* bytes, std::size_t size);

  /// Ends the message and writes its 20-byte digest; the object is then
  /// spent (add it nothing more).
  void finish(std::uint8_t digest[20]);

 private:
  void compress(const std::uint8_t* block);

  std::uint32_t state_[5];
  std::uint8_t block_[64];
  std::size_t filled_ = 0;   // bytes waiting in block_
  std::uint64_t length_ = 0;  // bytes of the message so far
};

/// The SHA-1 of the bytes in 40 lowercase hexadecimal digits, as
/// sha1sum and dump archives write it.
std::string sha1_text(const std::uint8_t* bytes, std::size_t size);

#endif
