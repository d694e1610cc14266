// sha1.cc - SHA-1: the message padded into 64-byte blocks, each compressed in 80 rounds.
#include "check/sha1.h"

#include <cstring>

#include "support/hex_digits.h"

namespace {

// A count of 0 would shift right by 32, which is undefined for a 32-bit value.
std::uint32_t rotate(std::uint32_t value, unsigned bits) {
  return (value << bits) | (value >> (32 - bits));  // bits is 1 to 31
}

}  // namespace

Sha1::Sha1() : state_{0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u}, block_{} {}

void Sha1::compress(const std::uint8_t* block) {
  std::uint32_t w[80];
  for (unsigned t = 0; t < 16; ++t) {
    // Big-endian whatever the host: bytes 01 02 03 04 give 0x01020304. Widened first, as a byte
    // from 0x80 up shifted by 24 would overflow an int.
    w[t] = std::uint32_t{block[4 * t]} << 24 | std::uint32_t{block[4 * t + 1]} << 16 |
           std::uint32_t{block[4 * t + 2]} << 8 | std::uint32_t{block[4 * t + 3]};
  }
  for (unsigned t = 16; t < 80; ++t) w[t] = rotate(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
  std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3], e = state_[4];
  for (unsigned t = 0; t < 80; ++t) {
    std::uint32_t f;
    std::uint32_t k;
    if (t < 20) {
      f = (b & c) | (~b & d);
      k = 0x5A827999u;
    } else if (t < 40) {
      f = b ^ c ^ d;
      k = 0x6ED9EBA1u;
    } else if (t < 60) {
      f = (b & c) | (b & d) | (c & d);
      k = 0x8F1BBCDCu;
    } else {
      f = b ^ c ^ d;
      k = 0xCA62C1D6u;
    }
    const std::uint32_t temp = rotate(a, 5) + f + e + k + w[t];
    // Shifts from e down to a, so that each variable takes its neighbour's value from before this
    // round.
    e = d;
    d = c;
    c = rotate(b, 30);
    b = a;
    a = temp;
  }
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
  state_[4] += e;
}

// Leaves fewer than 64 bytes waiting, so the next call has room: 100 bytes into an empty block
// compress 64 and keep 36.
void Sha1::add(const std::uint8_t* bytes, std::size_t size) {
  length_ += size;
  while (size > 0) {
    const std::size_t room = sizeof block_ - filled_;
    const std::size_t taken = size < room ? size : room;
    std::memcpy(block_ + filled_, bytes, taken);
    filled_ += taken;
    bytes += taken;
    size -= taken;
    if (filled_ == sizeof block_) {
      compress(block_);
      filled_ = 0;
    }
  }
}

// The length is taken before the padding, because add() counts padding bytes in length_ too. A
// 3-byte message gets 0x80, 52 zeros and the 8-byte count; one of 60 bytes spills into a second
// block.
void Sha1::finish(std::uint8_t digest[20]) {
  // A 1 bit, 0s up to 8 bytes short of a block's end, then the length in bits.
  const std::uint64_t bits = length_ * 8;
  const std::uint8_t one = 0x80;
  add(&one, 1);
  const std::uint8_t zero = 0;
  while (filled_ != 56) add(&zero, 1);
  std::uint8_t count[8];
  for (unsigned k = 0; k < 8; ++k) count[k] = static_cast<std::uint8_t>(bits >> (56 - 8 * k));
  // Fills the block to 64 bytes, so add() compresses it and state_ is final before the digest is
  // read.
  add(count, 8);
  for (unsigned k = 0; k < 20; ++k) {
    digest[k] = static_cast<std::uint8_t>(state_[k / 4] >> (24 - 8 * (k % 4)));
  }
}

std::string sha1_text(const std::uint8_t* bytes, std::size_t size) {
  Sha1 sha1;
  sha1.add(bytes, size);
  std::uint8_t digest[20];
  sha1.finish(digest);
  std::string text;
  for (std::uint8_t byte : digest) text += hex_text(byte, 2, HexCase::LOWER);
  return text;
}
