// checksum.cc - the 16-bit byte sum and the CRC-32 of an image.
#include "check/checksum.h"

#include "support/hex_digits.h"

namespace {

// The remainder of each byte value, so that a byte costs one look-up.
struct CrcTable {
  std::uint32_t entry[256];
  CrcTable() {
    for (std::uint32_t value = 0; value < 256; ++value) {
      std::uint32_t crc = value;
      for (int k = 0; k < 8; ++k) crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
      entry[value] = crc;
    }
  }
};
const CrcTable CRC_TABLE;

}  // namespace

std::uint16_t byte_sum16(const std::uint8_t* bytes, std::size_t size) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < size; ++i) sum = (sum + bytes[i]) & 0xFFFFu;
  return static_cast<std::uint16_t>(sum);
}

std::uint32_t crc32(const std::uint8_t* bytes, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) crc = CRC_TABLE.entry[(crc ^ bytes[i]) & 0xFFu] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

void put_checksums(std::ostream& out, const std::uint8_t* bytes, std::size_t size) {
  out << "byte sum ";
  put_hex(out, byte_sum16(bytes, size), 4);
  out << ", CRC-32 ";
  put_hex(out, crc32(bytes, size), 8);
}
