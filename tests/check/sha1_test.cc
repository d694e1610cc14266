// sha1_test.cc - SHA-1 against the test vectors of its standard, whole and in pieces.
#include "check/sha1.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The pointer reaches into the string's own buffer, so it is valid only while that string lives
// unchanged.
const std::uint8_t* bytes_of(const std::string& text) {
  return reinterpret_cast<const std::uint8_t*>(text.data());
}

TEST(Sha1, TheStandardsTestVectors) {
  struct Case {
    std::string message;
    const char* digest;
    const char* why;
  } cases[] = {
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d", "one block"},
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709", "the empty message: padding alone"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1",
       "448 bits: the length no longer fits the block, a second one is padding"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f",
       "a million bytes: many blocks"},
      {std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d",
       "a whole block, then a block of padding"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(sha1_text(bytes_of(c.message), c.message.size()), c.digest);
  }
}

TEST(Sha1, PiecesOfAnyLengthGiveTheDigestOfTheWhole) {
  std::string message;
  // The cast keeps the low byte, so k = 37 gives 262, stored as 6. As 7 is odd, all 256 byte
  // values occur before the pattern repeats.
  for (unsigned k = 0; k < 1000; ++k) message += static_cast<char>(k * 7 + 3);
  const std::string whole = sha1_text(bytes_of(message), message.size());
  // The sizes lie on both sides of the 64-byte block, so a block is filled by many calls, by one,
  // or by part of one.
  for (std::size_t piece : {1u, 3u, 55u, 56u, 63u, 64u, 65u, 999u}) {
    SCOPED_TRACE(piece);
    Sha1 sha1;
    for (std::size_t at = 0; at < message.size(); at += piece) {
      // The last piece may be short: with 64, at reaches 960 and 40 bytes remain.
      const std::size_t size = message.size() - at < piece ? message.size() - at : piece;
      sha1.add(bytes_of(message) + at, size);
    }
    std::uint8_t digest[20];
    sha1.finish(digest);
    std::string text;
    for (std::uint8_t byte : digest) {
      // High nibble first, always two digits: 0x0a becomes "0a", which keeps the text at 40
      // characters.
      text += "0123456789abcdef"[byte >> 4];
      text += "0123456789abcdef"[byte & 15];
    }
    EXPECT_EQ(text, whole);
  }
}

}  // namespace
