// hex_record.cc - deep copies, the checksum and the Intel HEX line.
#include "hex/hex_record.h"

#include <cstring>
#include <iomanip>

#include "platform/heap.h"

namespace {

std::uint8_t* copy_bytes(const std::uint8_t* bytes, std::uint8_t length) {
  if (!bytes) return nullptr;
  auto* copy = static_cast<std::uint8_t*>(object_alloc(length));
  if (!copy) heap_exhausted();
  std::memcpy(copy, bytes, length);
  return copy;
}

}  // namespace

DataBlock::DataBlock(std::uint32_t address, std::uint8_t length, const std::uint8_t* bytes)
    : data(copy_bytes(bytes, length)), length(length), address(address) {}

DataBlock::DataBlock(const DataBlock& other)
    : data(copy_bytes(other.data, other.length)), length(other.length),
      address(other.address) {}

DataBlock& DataBlock::operator=(const DataBlock& other) {
  if (this == &other) return *this;
  std::uint8_t* copy = copy_bytes(other.data, other.length);
  object_free(data);
  data = copy;
  length = other.length;
  address = other.address;
  return *this;
}

DataBlock::~DataBlock() { object_free(data); }

HexRecord::HexRecord(std::uint32_t address, std::uint8_t length, const std::uint8_t* bytes,
                     std::int16_t type)
    : DataBlock(address, length, bytes), checksum(0), type(type) {
  // A block without a buffer has no bytes to sum, whatever its length says.
  unsigned sum = data ? data_checksum(data, length) : 0;
  sum -= (address >> 8) & 0xFF;
  sum -= address & 0xFF;
  sum -= static_cast<unsigned>(type) & 0xFF;
  sum -= length;
  checksum = static_cast<std::uint8_t>(sum);
}

std::uint8_t data_checksum(const std::uint8_t* bytes, std::uint8_t count) {
  unsigned sum = 0;
  for (unsigned i = 0; i < count; ++i) sum += bytes[i];
  return static_cast<std::uint8_t>(0u - sum);
}

std::uint8_t data_xor(const std::uint8_t* bytes, std::uint8_t count) {
  unsigned result = 0;
  for (unsigned i = 0; i < count; ++i) result ^= bytes[i];
  return static_cast<std::uint8_t>(result);
}

std::ostream& operator<<(std::ostream& out, const HexRecord& record) {
  out << ':' << std::hex << std::uppercase << std::setfill('0');
  // Widened to unsigned: a uint8_t would print as a character.
  out << std::setw(2) << unsigned{record.length};
  out << std::setw(4) << record.address;
  out << std::setw(2) << (static_cast<unsigned>(record.type) & 0xFFu);
  if (record.data) {
    for (unsigned i = 0; i < record.length; ++i) out << std::setw(2) << unsigned{record.data[i]};
  }
  out << std::setw(2) << unsigned{record.checksum} << '\n';
  return out;
}
